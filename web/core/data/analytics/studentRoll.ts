/**
 * Who the school's student lists show and who counts on its roll, for records already read; the
 * statements that count the roll in SQL use `currentStudentSql` beside this, which keeps the same
 * rule.
 */

const isSet = (flag: unknown) => flag === true || flag === 1 || flag === '1' || flag === 'true';
const isCleared = (flag: unknown) => flag === false || flag === 0 || flag === '0' || flag === 'false';
const upperText = (value: unknown) => (typeof value === 'string' ? value.trim().toUpperCase() : '');

interface RollFields {
  status?: unknown;
  isExternalCandidate?: unknown;
  isActive?: unknown;
  graduatedAt?: unknown;
}

/**
 * Whether the school's student lists show a student: not a graduate (the alumni list has those) and
 * not a candidate registered only to sit the entrance paper (admissions has those). Deactivated and
 * withdrawn students stay listed, so they can still be opened and reinstated.
 */
export function isListedStudent(student: object): boolean {
  const { status, isExternalCandidate, graduatedAt } = student as RollFields;
  return upperText(status) !== 'GRADUATED' && !graduatedAt && !isSet(isExternalCandidate);
}

/**
 * Whether a student counts on the school's roll, the figure the home, the classes and the lists
 * show: listed, not deactivated and not withdrawn. A copy saved offline carries neither flag yet
 * and counts.
 */
export function isOnRoll(student: object): boolean {
  const { status, isActive } = student as RollFields;
  return isListedStudent(student) && !isCleared(isActive) && upperText(status) !== 'WITHDRAWN';
}
