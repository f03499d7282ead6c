/** Conditions and joins shared by the analytics statements; the table alias is the caller's. */

const upper = (column: string) => `UPPER(COALESCE(${column}, ''))`;

/** The row is not soft-deleted. */
export const notDeletedSql = (alias: string) => `(${alias}._deleted IS NULL OR ${alias}._deleted = 0)`;

/** `column` may hold a section id or a class id: both joins find the class. */
export const classJoinSql = (column: string) =>
  `LEFT JOIN class_sections cs ON cs.id = ${column} LEFT JOIN classes c ON c.id = COALESCE(cs.class_id, ${column})`;

export const classColumnsSql =
  'cs.id AS sectionId, c.class_num AS classNum, c.name AS className, cs.section AS section';

export const markedSql = (alias = 'a') => `${upper(`${alias}.status`)} NOT IN ('', 'NOT_MARKED')`;

/** Late arrivals count as present. */
export const presentSql = (alias = 'a') => `${upper(`${alias}.status`)} IN ('PRESENT', 'LATE')`;

export const lateSql = (alias = 'a') => `(${upper(`${alias}.status`)} = 'LATE' OR ${alias}.late = 1)`;

/** On roll: active, not an external candidate, not graduated or withdrawn. */
export const currentStudentSql = (alias = 's') =>
  `${notDeletedSql(alias)} AND COALESCE(${alias}.is_external_candidate, 0) = 0 AND COALESCE(${alias}.is_active, 1) = 1` +
  ` AND ${alias}.graduated_at IS NULL AND ${upper(`${alias}.status`)} NOT IN ('GRADUATED', 'WITHDRAWN')`;

/** Approved and active; no status counts as approved. */
export const approvedStaffSql = (alias: string) =>
  `${notDeletedSql(alias)} AND COALESCE(${alias}.is_active, 1) = 1 AND UPPER(COALESCE(${alias}.status, 'APPROVED')) = 'APPROVED'`;

export const pendingStaffSql = (alias: string) => `${notDeletedSql(alias)} AND ${upper(`${alias}.status`)} = 'PENDING'`;
