/**
 * The administrator's students list as SQL over `students_with_class`: who is listed, what the
 * filter dialog and the search keep, and the roll count of what is left. A school of a thousand
 * students and more is read a page at a time, so these conditions must choose the same students
 * as `isListedStudent`, `isOnRoll` and `filterStudents` would over every row.
 */
import type { WhereClause } from '@/core/data/recordReads';
import type { SqlValue } from '@/core/data/sqlBridge';
import { DEFAULT_STUDENT_FILTER, type StudentFilter } from './studentList';

/** Students read at a time: a page of cards, the next read as the list is scrolled to its end. */
export const STUDENT_PAGE_SIZE = 50;

/** The columns a search looks in, each matched anywhere in its text. */
export const STUDENT_SEARCH_COLUMNS = ['first_name', 'last_name', 'student_id'] as const;

const statusIs = (word: string) => `UPPER(TRIM(COALESCE(status, ''))) = '${word}'`;
// A flag reads as set or cleared however it was stored: 1/0, text or a JSON boolean.
const flagSet = (column: string) => `COALESCE(${column}, 0) IN (1, '1', 'true')`;
const flagCleared = (column: string) => `COALESCE(${column}, 1) IN (0, '0', 'false')`;

/** Listed: not a graduate and not an entrance candidate (a student's row carries no graduation date). */
export const LISTED_STUDENT_SQL = `NOT ${statusIs('GRADUATED')} AND NOT ${flagSet('is_external_candidate')}`;

/** On the roll, among the listed: not deactivated and not withdrawn. */
export const ON_ROLL_SQL = `NOT ${flagCleared('is_active')} AND NOT ${statusIs('WITHDRAWN')}`;

/** The search text as the pattern of a LIKE: a wildcard typed in it matches only itself, so it is dropped. */
const likePattern = (text: string) => `%${text.replace(/[%_]/g, '')}%`;

/**
 * The listed students the filter and the search keep. A narrowed average range is tested on the
 * term figures (`student_academic_stats`), as the list shows them: from its min up to, not
 * including, its max, a max of 100 still keeping a perfect score.
 */
export function studentListWhere(filter: StudentFilter, search: string): WhereClause {
  const conditions = [LISTED_STUDENT_SQL];
  const params: SqlValue[] = [];
  if (filter.section !== 'all') {
    conditions.push('class_id = ?');
    params.push(filter.section);
  }
  if (filter.department !== 'all') {
    conditions.push('LOWER(department) = LOWER(?)');
    params.push(filter.department);
  }
  if (filter.sex !== 'all') {
    conditions.push('LOWER(sex) = LOWER(?)');
    params.push(filter.sex);
  }
  const { min, max } = filter.average;
  if (min !== DEFAULT_STUDENT_FILTER.average.min || max !== DEFAULT_STUDENT_FILTER.average.max) {
    conditions.push(
      `id IN (SELECT st.id FROM student_academic_stats st WHERE st.average_percentage >= ?
         AND (st.average_percentage < ? OR (? = 100 AND st.average_percentage = 100)))`,
    );
    params.push(min, max, max);
  }
  const text = search.trim();
  if (text) {
    conditions.push(`(${STUDENT_SEARCH_COLUMNS.map((column) => `${column} LIKE ?`).join(' OR ')})`);
    params.push(...STUDENT_SEARCH_COLUMNS.map(() => likePattern(text)));
  }
  return { clause: conditions.join(' AND '), params };
}

/** How many students `where` keeps and how many of them are on the roll, in one read. */
export const studentRollCountSql = (where: WhereClause) =>
  `SELECT COUNT(*) AS listed, COALESCE(SUM(CASE WHEN ${ON_ROLL_SQL} THEN 1 ELSE 0 END), 0) AS on_roll
   FROM students_with_class WHERE ${where.clause}`;
