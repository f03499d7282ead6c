/**
 * The early-warning rules: each reads the school's own records at one moment and answers what it
 * finds, one finding per class, student or term concerned. Nothing here writes; `alertRecords.ts`
 * turns findings into stored alerts. The thresholds are ours and sit here with each rule's words;
 * the rules themselves are in `attendanceRule.ts`, `scoreRules.ts` and `feeRule.ts`, and
 * `findAlerts.ts` runs one of them.
 */
import { DAY_MS, nairaText } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { live } from '../../shared/schoolDay.js';

export const ALERT_RULES = [
  'CLASS_ATTENDANCE_DECLINE',
  'STUDENT_SUBJECT_DROP',
  'SCORES_NOT_ENTERED',
  'CLASS_MISSING_RESULTS',
  'FEE_COLLECTION_BEHIND',
] as const;
export type AlertRule = (typeof ALERT_RULES)[number];
export type Severity = 'HIGH' | 'MEDIUM' | 'LOW';
/** Who may read an alert: VIEW_REPORTS reads ACADEMIC and STAFFING, MANAGE_FINANCES reads FINANCE. */
export type Audience = 'ACADEMIC' | 'STAFFING' | 'FINANCE';

export const WEEK_MS = 7 * DAY_MS;

/** Attendance: the last 7 days against the 21 before; a drop of 5 points or more with enough marks. */
export const ATTENDANCE = { minMarksLastWeek: 20, minMarksBefore: 40, lowDrop: 5, mediumDrop: 8, highDrop: 15 };
/** Scores: a subject is down when its term average fell 10 points; three such subjects raise an alert. */
export const SUBJECT_DROP = { points: 10, subjects: 3, highSubjects: 4, highMeanDrop: 20 };
/** Scores not entered: three weeks into the term, a subject scored in one section but not a sibling. */
export const NOT_ENTERED = { daysIntoTerm: 21 };
/** Missing results: at least 3 students and a fifth of the class without a score a subject has. */
export const MISSING = { minStudents: 3, share: 0.2, highShare: 0.4 };
/** Fees: four weeks into the term, under 75% of the term's bills collected (under 50% is serious). */
export const FEES = { daysIntoTerm: 28, behind: 75, serious: 50 };

export interface RuleInfo {
  label: string;
  description: string;
  howWorkedOut: string;
  audience: Audience;
}

export const RULE_INFO: Readonly<Record<AlertRule, RuleInfo>> = {
  CLASS_ATTENDANCE_DECLINE: {
    label: 'Class attendance falling',
    description: "A class section's attendance last week fell well below its own recent weeks.",
    howWorkedOut: `Each class section's share of present and late marks over the last 7 days is set against the 21 days before; excused and unmarked days are left out. An alert needs at least ${ATTENDANCE.minMarksLastWeek} marks last week and ${ATTENDANCE.minMarksBefore} before, and a fall of ${ATTENDANCE.lowDrop} points or more (${ATTENDANCE.mediumDrop} is worth a look, ${ATTENDANCE.highDrop} serious).`,
    audience: 'ACADEMIC',
  },
  STUDENT_SUBJECT_DROP: {
    label: 'Student scores down in several subjects',
    description: "A student's average fell in several subjects since last term.",
    howWorkedOut: `Each student's average score per subject this term is set against last term. A subject counts as down when it fell ${SUBJECT_DROP.points} points or more; ${SUBJECT_DROP.subjects} such subjects raise an alert (${SUBJECT_DROP.highSubjects} or more, or a mean fall of ${SUBJECT_DROP.highMeanDrop} points, is serious). Scores marked absent or excused are left out.`,
    audience: 'ACADEMIC',
  },
  SCORES_NOT_ENTERED: {
    label: 'Scores not entered',
    description: 'A subject has scores in one section of a class but none in another.',
    howWorkedOut: `From ${NOT_ENTERED.daysIntoTerm} days into the term, a section with students and no score this term in a subject that another section of the same class already has scores in. Past half the term it is serious.`,
    audience: 'STAFFING',
  },
  CLASS_MISSING_RESULTS: {
    label: 'Class with many missing results',
    description: 'Many students of a section have no result in a subject their classmates have.',
    howWorkedOut: `In a subject with scores this term, the students of a section with no score (or only absent marks): at least ${MISSING.minStudents} students and ${Math.round(MISSING.share * 100)}% of the section raise an alert (${Math.round(MISSING.highShare * 100)}% is serious).`,
    audience: 'ACADEMIC',
  },
  FEE_COLLECTION_BEHIND: {
    label: 'Fee collection behind',
    description: "Less of the term's bills has been collected than expected by now.",
    howWorkedOut: `From ${FEES.daysIntoTerm} days into the term, successful payments of the term against its bills. Under ${FEES.behind}% collected raises an alert; under ${FEES.serious}% is serious.`,
    audience: 'FINANCE',
  },
};

export interface Finding {
  rule: AlertRule;
  /** The class, student or term concerned; with the rule it names the alert across checks. */
  subject: { kind: string; id: string; label: string };
  severity: Severity;
  title: string;
  summary: string;
  evidence: Array<{ label: string; value: string }>;
  series: { title: string; labels: string[]; data: number[]; unit: string } | null;
  table: { columns: string[]; rows: string[][] } | null;
  explanations: Array<{ text: string; basis: string }>;
  dataNotes: string[];
  actions: Array<{ text: string; target: { kind: string; id: string | null } }>;
}

export interface Place {
  storage: Storage;
  schoolId: string;
  nowMs: number;
}

export const text = (v: unknown) => (typeof v === 'string' ? v : '');
export const pct = (n: number) => `${Math.round(n * 10) / 10}%`;
export const round1 = (n: number) => Math.round(n * 10) / 10;
export const mean = (xs: number[]) => xs.reduce((a, b) => a + b, 0) / xs.length;
export const dayMs = (v: unknown) => {
  const ms = Date.parse(text(v));
  return Number.isFinite(ms) ? ms : null;
};
export const studentOf = (r: StoredRecord) => refId(r.data.student ?? r.data.studentId);
export const termOf = (r: StoredRecord) => refId(r.data.termId ?? r.data.term);
export const money = (n: number) => nairaText(n, { whole: true, locale: 'en-GB' });

/** The term `nowMs` falls in (else the latest begun), with the one before it. */
export function currentTerms(place: Place): { current: StoredRecord | null; previous: StoredRecord | null } {
  const terms = live(place.storage, 'terms', place.schoolId)
    .filter((t) => dayMs(t.data.start) !== null)
    .sort((a, b) => dayMs(a.data.start)! - dayMs(b.data.start)!);
  const begun = terms.filter((t) => dayMs(t.data.start)! <= place.nowMs);
  const current = begun.find((t) => place.nowMs <= (dayMs(t.data.end) ?? 0) + DAY_MS) ?? begun.at(-1) ?? null;
  const index = current ? terms.indexOf(current) : -1;
  return { current, previous: index > 0 ? terms[index - 1] : null };
}

export function termProgress(place: Place, term: StoredRecord) {
  const start = dayMs(term.data.start) ?? place.nowMs;
  const end = dayMs(term.data.end) ?? start;
  return { days: Math.floor((place.nowMs - start) / DAY_MS), half: place.nowMs >= start + (end - start) / 2, start };
}
