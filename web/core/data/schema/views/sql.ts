/**
 * Building blocks shared by the view definitions.
 *
 * JSON columns are written by the app and by sync, so they are normally valid;
 * still, one malformed value must not make a whole view unreadable, because
 * json_each and json_extract abort the query on malformed JSON. These helpers
 * read such a value as empty instead.
 */

/** One view: its name, the schema step that creates it, and its SELECT. */
export interface ViewDefinition {
  readonly name: string;
  readonly step: number;
  readonly select: string;
}

/** The JSON array held by `expr`, or '[]' when it is NULL, not JSON or not an array. */
export function jsonArrayOf(expr: string): string {
  return `(CASE WHEN NOT json_valid(${expr}) THEN '[]' WHEN json_type(${expr}) = 'array' THEN ${expr} ELSE '[]' END)`;
}

/** The number of elements of the JSON array in `expr`; 0 when it is NULL or not an array. */
export function jsonCount(expr: string): string {
  return `json_array_length(${jsonArrayOf(expr)})`;
}

/** The `id` of a {id, model} reference held as JSON text; NULL when absent or malformed. */
export function refId(expr: string): string {
  return `(CASE WHEN json_valid(${expr}) THEN json_extract(${expr}, '$.id') END)`;
}

/** The `model` of a {id, model} reference held as JSON text; NULL when absent or malformed. */
export function refModel(expr: string): string {
  return `(CASE WHEN json_valid(${expr}) THEN json_extract(${expr}, '$.model') END)`;
}

/** True when `column` (a plain id) is an element of the JSON id list in `listExpr`. */
export function isAmong(column: string, listExpr: string): string {
  return `${column} IN (SELECT value FROM json_each(${jsonArrayOf(listExpr)}))`;
}

/** Rows that are not tombstones. */
export function live(alias: string): string {
  return `COALESCE(${alias}._deleted, 0) = 0`;
}

/** {id, name} of the term `termIdExpr`, or NULL. */
export function termObject(termIdExpr: string): string {
  return `(SELECT json_object('id', tm.id, 'name', tm.name) FROM terms tm WHERE tm.id = ${termIdExpr})`;
}

/** {id, year} of the session `sessionIdExpr`, or NULL. */
export function sessionObject(sessionIdExpr: string): string {
  return `(SELECT json_object('id', se.id, 'year', se.year) FROM sessions se WHERE se.id = ${sessionIdExpr})`;
}

/** {id, name} of the school `schoolIdExpr`, or NULL. */
export function schoolObject(schoolIdExpr: string): string {
  return `(SELECT json_object('id', sc.id, 'name', sc.name) FROM schools sc WHERE sc.id = ${schoolIdExpr})`;
}

/** {id, studentId, firstName, lastName, image} of the student `studentIdExpr`, or NULL. */
export function studentObject(studentIdExpr: string): string {
  return `(SELECT json_object('id', st.id, 'studentId', st.student_id, 'firstName', st.first_name, 'lastName', st.last_name, 'image', st.image) FROM students st WHERE st.id = ${studentIdExpr})`;
}

/** {id, firstName, lastName} of the teacher `teacherIdExpr`, or NULL. */
export function teacherName(teacherIdExpr: string): string {
  return `(SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name) FROM teachers te WHERE te.id = ${teacherIdExpr})`;
}

/** {id, firstName, lastName} of the row of the `staff` view with id `staffIdExpr`, or NULL. */
export function staffName(staffIdExpr: string): string {
  return `(SELECT json_object('id', sf.id, 'firstName', sf.first_name, 'lastName', sf.last_name) FROM staff sf WHERE sf.id = ${staffIdExpr} LIMIT 1)`;
}

/** {id, section, class: {id, name, classNum}} of the class section `sectionIdExpr`, or NULL. */
export function sectionWithClass(sectionIdExpr: string): string {
  return `(SELECT json_object('id', cs.id, 'section', cs.section, 'class', (SELECT json_object('id', c.id, 'name', c.name, 'classNum', c.class_num) FROM classes c WHERE c.id = cs.class_id)) FROM class_sections cs WHERE cs.id = ${sectionIdExpr})`;
}

/**
 * A reference {id, model} resolved to a School or Teacher object; any other
 * model gives the stored reference back unchanged.
 */
export function schoolOrTeacherRef(refExpr: string): string {
  return `(CASE ${refModel(refExpr)}
      WHEN 'School' THEN (SELECT json_object('id', sc.id, 'name', sc.name, 'model', 'School') FROM schools sc WHERE sc.id = ${refId(refExpr)})
      WHEN 'Teacher' THEN (SELECT json_object('id', te.id, 'firstName', te.first_name, 'lastName', te.last_name, 'model', 'Teacher') FROM teachers te WHERE te.id = ${refId(refExpr)})
      ELSE ${refExpr} END)`;
}
