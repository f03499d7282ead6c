/** Runs one early-warning rule over the school's records. */
import type { AlertRule, Finding, Place } from './alertRules.js';
import { classAttendance } from './attendanceRule.js';
import { feesBehind } from './feeRule.js';
import { missingResults, scoresDown, scoresNotEntered } from './scoreRules.js';

const RULES: Readonly<Record<AlertRule, (place: Place) => Finding[]>> = {
  CLASS_ATTENDANCE_DECLINE: classAttendance,
  STUDENT_SUBJECT_DROP: scoresDown,
  SCORES_NOT_ENTERED: scoresNotEntered,
  CLASS_MISSING_RESULTS: missingResults,
  FEE_COLLECTION_BEHIND: feesBehind,
};

/** What one rule finds in the school's records at `nowMs`. */
export function findAlerts(rule: AlertRule, place: Place): Finding[] {
  return RULES[rule](place);
}
