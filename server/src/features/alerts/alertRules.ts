/**
 * The early-warning rules: each reads the school's own records at one moment and answers what it
 * finds, one finding per class, student or term concerned. Nothing here writes; `alertRecords.ts`
 * turns findings into stored alerts. The thresholds are ours and sit beside each rule.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { personName, studentDirectory } from '../analytics/index.js';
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

const DAY_MS = 86_400_000;
const WEEK_MS = 7 * DAY_MS;

/** Attendance: the last 7 days against the 21 before; a drop of 5 points or more with enough marks. */
const ATTENDANCE = { minMarksLastWeek: 20, minMarksBefore: 40, lowDrop: 5, mediumDrop: 8, highDrop: 15 };
/** Scores: a subject is down when its term average fell 10 points; three such subjects raise an alert. */
const SUBJECT_DROP = { points: 10, subjects: 3, highSubjects: 4, highMeanDrop: 20 };
/** Scores not entered: three weeks into the term, a subject scored in one section but not a sibling. */
const NOT_ENTERED = { daysIntoTerm: 21 };
/** Missing results: at least 3 students and a fifth of the class without a score a subject has. */
const MISSING = { minStudents: 3, share: 0.2, highShare: 0.4 };
/** Fees: four weeks into the term, under 75% of the term's bills collected (under 50% is serious). */
const FEES = { daysIntoTerm: 28, behind: 75, serious: 50 };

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

interface Place {
  storage: Storage;
  schoolId: string;
  nowMs: number;
}

const text = (v: unknown) => (typeof v === 'string' ? v : '');
const pct = (n: number) => `${Math.round(n * 10) / 10}%`;
const round1 = (n: number) => Math.round(n * 10) / 10;
const mean = (xs: number[]) => xs.reduce((a, b) => a + b, 0) / xs.length;
const dayMs = (v: unknown) => {
  const ms = Date.parse(text(v));
  return Number.isFinite(ms) ? ms : null;
};
const studentOf = (r: StoredRecord) => refId(r.data.student ?? r.data.studentId);
const termOf = (r: StoredRecord) => refId(r.data.termId ?? r.data.term);
const money = (n: number) => `₦${Math.round(n).toLocaleString('en-GB')}`;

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

function classAttendance(place: Place): Finding[] {
  const { sections } = studentDirectory(place.storage, place.schoolId);
  const { byId } = studentDirectory(place.storage, place.schoolId);
  const from = place.nowMs - 4 * WEEK_MS;
  // Per section, per week back (0 = the last 7 days): [attended, marked]; and last week's absences by student.
  const weeks = new Map<string, number[][]>();
  const absences = new Map<string, Map<string, number>>();
  for (const r of live(place.storage, 'attendance', place.schoolId)) {
    const at = dayMs(r.data.date);
    const section = refId(r.data.class ?? r.data.classId);
    const status = text(r.data.status).toUpperCase();
    if (at === null || at < from || at >= place.nowMs || !section) continue;
    if (!['PRESENT', 'LATE', 'ABSENT'].includes(status)) continue;
    const week = Math.min(3, Math.floor((place.nowMs - at) / WEEK_MS));
    const counts = weeks.get(section) ?? [0, 1, 2, 3].map(() => [0, 0]);
    counts[week][1] += 1;
    if (status !== 'ABSENT') counts[week][0] += 1;
    weeks.set(section, counts);
    if (week === 0 && status === 'ABSENT') {
      const who = absences.get(section) ?? new Map<string, number>();
      const student = studentOf(r) ?? '';
      who.set(student, (who.get(student) ?? 0) + 1);
      absences.set(section, who);
    }
  }
  const findings: Finding[] = [];
  for (const [section, counts] of weeks) {
    const [lastAttended, lastMarked] = counts[0];
    const beforeAttended = counts[1][0] + counts[2][0] + counts[3][0];
    const beforeMarked = counts[1][1] + counts[2][1] + counts[3][1];
    if (lastMarked < ATTENDANCE.minMarksLastWeek || beforeMarked < ATTENDANCE.minMarksBefore) continue;
    const last = (100 * lastAttended) / lastMarked;
    const before = (100 * beforeAttended) / beforeMarked;
    const drop = before - last;
    if (drop < ATTENDANCE.lowDrop) continue;
    const label = sections.get(section) ?? 'A class section';
    const absent = [...(absences.get(section) ?? new Map<string, number>())].sort((a, b) => b[1] - a[1]);
    const totalAbsent = absent.reduce((n, [, days]) => n + days, 0);
    const few = absent.filter(([, days]) => days >= 3);
    const fewDays = few.reduce((n, [, days]) => n + days, 0);
    findings.push({
      rule: 'CLASS_ATTENDANCE_DECLINE',
      subject: { kind: 'CLASS_SECTION', id: section, label },
      severity: drop >= ATTENDANCE.highDrop ? 'HIGH' : drop >= ATTENDANCE.mediumDrop ? 'MEDIUM' : 'LOW',
      title: `${label}: attendance falling`,
      summary: `${pct(last)} attended last week against ${pct(before)} in the three weeks before.`,
      evidence: [
        { label: 'Attendance last week', value: pct(last) },
        { label: 'Attendance in the three weeks before', value: pct(before) },
        { label: 'Fall', value: `${round1(drop)} points` },
        { label: 'Absences last week', value: String(totalAbsent) },
      ],
      series: {
        title: 'Attendance by week',
        labels: ['3 weeks before', '2 weeks before', 'The week before', 'Last week'],
        data: [3, 2, 1, 0].map((w) => (counts[w][1] ? round1((100 * counts[w][0]) / counts[w][1]) : 0)),
        unit: '%',
      },
      table: absent.length
        ? {
            columns: ['Student', 'Days absent last week'],
            rows: absent.slice(0, 10).map(([id, days]) => [byId.get(id)?.name ?? 'Unknown', String(days)]),
          }
        : null,
      explanations:
        few.length > 0 && fewDays * 2 >= totalAbsent
          ? [
              {
                text: 'A few students account for most of the absences, rather than the whole class.',
                basis: `${few.length} student${few.length === 1 ? '' : 's'} missed ${fewDays} of the ${totalAbsent} days lost last week.`,
              },
            ]
          : [],
      dataNotes: [
        'Excused absences and days without a register are left out.',
        'The register says who was away, not why.',
      ],
      actions: [
        {
          text: "Go through the last week's register with the class teacher.",
          target: { kind: 'CLASS_SECTION', id: section },
        },
      ],
    });
  }
  return findings;
}

interface TermScores {
  /** student → subject → scores */
  byStudent: Map<string, Map<string, number[]>>;
  /** section → subject → students with a real score */
  bySection: Map<string, Map<string, Set<string>>>;
}

function termScores(place: Place, termId: string | null, sectionOf: Map<string, string>): TermScores {
  const byStudent = new Map<string, Map<string, number[]>>();
  const bySection = new Map<string, Map<string, Set<string>>>();
  if (!termId) return { byStudent, bySection };
  for (const g of live(place.storage, 'grade_records', place.schoolId)) {
    if (termOf(g) !== termId) continue;
    const student = studentOf(g);
    const subject = refId(g.data.subjectId ?? g.data.subject);
    const score = g.data.percentage;
    if (!student || !subject || typeof score !== 'number' || g.data.cassStatus) continue;
    const subjects = byStudent.get(student) ?? new Map<string, number[]>();
    subjects.set(subject, [...(subjects.get(subject) ?? []), score]);
    byStudent.set(student, subjects);
    const section = sectionOf.get(student);
    if (!section) continue;
    const scored = bySection.get(section) ?? new Map<string, Set<string>>();
    scored.set(subject, (scored.get(subject) ?? new Set()).add(student));
    bySection.set(section, scored);
  }
  return { byStudent, bySection };
}

function subjectNames(place: Place) {
  return new Map(live(place.storage, 'subjects', place.schoolId).map((s) => [s.id, text(s.data.name) || 'A subject']));
}

function scoresDown(place: Place): Finding[] {
  const { current, previous } = currentTerms(place);
  if (!current || !previous) return [];
  const { onRoll, byId } = studentDirectory(place.storage, place.schoolId);
  const sectionOf = new Map(onRoll.map((s) => [s.id, refId(s.data.classId) ?? '']));
  const now = termScores(place, current.id, sectionOf).byStudent;
  const before = termScores(place, previous.id, sectionOf).byStudent;
  const names = subjectNames(place);
  const findings: Finding[] = [];
  for (const student of onRoll) {
    const mine = now.get(student.id);
    const earlier = before.get(student.id);
    if (!mine || !earlier) continue;
    const down = [...mine]
      .filter(([subject]) => earlier.has(subject))
      .map(([subject, scores]) => ({ subject, was: mean(earlier.get(subject)!), is: mean(scores) }))
      .filter((d) => d.was - d.is >= SUBJECT_DROP.points)
      .sort((a, b) => b.was - b.is - (a.was - a.is));
    if (down.length < SUBJECT_DROP.subjects) continue;
    const meanDrop = mean(down.map((d) => d.was - d.is));
    const name = personName(student.data) || byId.get(student.id)?.name || 'A student';
    findings.push({
      rule: 'STUDENT_SUBJECT_DROP',
      subject: { kind: 'STUDENT', id: student.id, label: name },
      severity: down.length >= SUBJECT_DROP.highSubjects || meanDrop >= SUBJECT_DROP.highMeanDrop ? 'HIGH' : 'MEDIUM',
      title: `${name}: scores down in ${down.length} subjects`,
      summary: `Down ${round1(meanDrop)} points on average since last term in ${down.map((d) => names.get(d.subject)).join(', ')}.`,
      evidence: [
        { label: 'Subjects down', value: String(down.length) },
        { label: 'Average fall', value: `${round1(meanDrop)} points` },
        { label: 'Class', value: byId.get(student.id)?.classLabel ?? '—' },
      ],
      series: null,
      table: {
        columns: ['Subject', 'Last term', 'This term'],
        rows: down.map((d) => [names.get(d.subject) ?? 'A subject', pct(d.was), pct(d.is)]),
      },
      explanations: [],
      dataNotes: ["This term's averages rest on the scores entered so far; later assessments may change them."],
      actions: [
        {
          text: 'Talk with the class teacher and the student about what changed.',
          target: { kind: 'STUDENT', id: student.id },
        },
      ],
    });
  }
  return findings;
}

/** The sections of each class with their students on roll, and the term's scores by section. */
function termSections(place: Place, termId: string) {
  const { onRoll, sections } = studentDirectory(place.storage, place.schoolId);
  const sectionOf = new Map(onRoll.map((s) => [s.id, refId(s.data.classId) ?? '']));
  const rollOf = new Map<string, string[]>();
  for (const [student, section] of sectionOf) rollOf.set(section, [...(rollOf.get(section) ?? []), student]);
  const classOf = new Map(
    live(place.storage, 'class_sections', place.schoolId).map((s) => [s.id, refId(s.data.classId) ?? '']),
  );
  return { sections, rollOf, classOf, scores: termScores(place, termId, sectionOf).bySection };
}

function termProgress(place: Place, term: StoredRecord) {
  const start = dayMs(term.data.start) ?? place.nowMs;
  const end = dayMs(term.data.end) ?? start;
  return { days: Math.floor((place.nowMs - start) / DAY_MS), half: place.nowMs >= start + (end - start) / 2, start };
}

function scoresNotEntered(place: Place): Finding[] {
  const { current } = currentTerms(place);
  if (!current) return [];
  const progress = termProgress(place, current);
  if (progress.days < NOT_ENTERED.daysIntoTerm) return [];
  const { sections, rollOf, classOf, scores } = termSections(place, current.id);
  const names = subjectNames(place);
  const findings: Finding[] = [];
  for (const [section, roll] of rollOf) {
    const klass = classOf.get(section);
    if (!klass) continue;
    const siblings = [...classOf].filter(([id, c]) => c === klass && id !== section).map(([id]) => id);
    const mine = scores.get(section) ?? new Map<string, Set<string>>();
    const missing = [...new Set(siblings.flatMap((s) => [...(scores.get(s)?.keys() ?? [])]))]
      .filter((subject) => !mine.has(subject))
      .sort((a, b) => (names.get(a) ?? '').localeCompare(names.get(b) ?? ''));
    if (missing.length === 0 || roll.length === 0) continue;
    const label = sections.get(section) ?? 'A class section';
    const subjectList = missing.map((s) => names.get(s) ?? 'A subject').join(', ');
    findings.push({
      rule: 'SCORES_NOT_ENTERED',
      subject: { kind: 'CLASS_SECTION', id: section, label },
      severity: progress.half ? 'HIGH' : 'MEDIUM',
      title: `${label}: scores not entered`,
      summary: `No scores this term in ${subjectList}, which other sections of the class already have.`,
      evidence: [
        { label: 'Subjects without scores', value: String(missing.length) },
        { label: 'Days into the term', value: String(progress.days) },
        { label: 'Students in the section', value: String(roll.length) },
      ],
      series: null,
      table: {
        columns: ['Subject', 'Students scored in other sections'],
        rows: missing.map((subject) => [
          names.get(subject) ?? 'A subject',
          String(siblings.reduce((n, s) => n + (scores.get(s)?.get(subject)?.size ?? 0), 0)),
        ]),
      },
      explanations: [],
      dataNotes: ["Scores kept on paper or on a teacher's computer that has not synced yet are not seen."],
      actions: [
        {
          text: 'Ask the subject teachers when the scores will be in.',
          target: { kind: 'CLASS_SECTION', id: section },
        },
      ],
    });
  }
  return findings;
}

function missingResults(place: Place): Finding[] {
  const { current } = currentTerms(place);
  if (!current) return [];
  const { sections, rollOf, scores } = termSections(place, current.id);
  const names = subjectNames(place);
  const findings: Finding[] = [];
  for (const [section, roll] of rollOf) {
    const scored = scores.get(section);
    if (!scored || roll.length === 0) continue;
    const gaps = [...scored]
      .map(([subject, students]) => ({ subject, missing: roll.length - students.size }))
      .filter((g) => g.missing >= MISSING.minStudents && g.missing / roll.length >= MISSING.share)
      .sort((a, b) => b.missing - a.missing);
    if (gaps.length === 0) continue;
    const worst = gaps[0].missing / roll.length;
    const label = sections.get(section) ?? 'A class section';
    findings.push({
      rule: 'CLASS_MISSING_RESULTS',
      subject: { kind: 'CLASS_SECTION', id: section, label },
      severity: worst >= MISSING.highShare ? 'HIGH' : 'MEDIUM',
      title: `${label}: many missing results`,
      summary: `${gaps[0].missing} of ${roll.length} students have no result in ${names.get(gaps[0].subject) ?? 'a subject'}.`,
      evidence: [
        { label: 'Subjects with gaps', value: String(gaps.length) },
        { label: 'Largest gap', value: `${gaps[0].missing} of ${roll.length} students` },
      ],
      series: null,
      table: {
        columns: ['Subject', 'Students without a result'],
        rows: gaps.map((g) => [names.get(g.subject) ?? 'A subject', `${g.missing} of ${roll.length}`]),
      },
      explanations: [],
      dataNotes: ['A student marked absent for an assessment counts as without a result.'],
      actions: [
        {
          text: 'Check with the subject teachers which students still need a result.',
          target: { kind: 'CLASS_SECTION', id: section },
        },
      ],
    });
  }
  return findings;
}

function feesBehind(place: Place): Finding[] {
  const { current } = currentTerms(place);
  if (!current) return [];
  const progress = termProgress(place, current);
  if (progress.days < FEES.daysIntoTerm) return [];
  const billed = live(place.storage, 'invoices', place.schoolId)
    .filter((i) => termOf(i) === current.id)
    .reduce((n, i) => n + (Number(i.data.totalAmount) || 0), 0);
  if (billed <= 0) return [];
  const payments = live(place.storage, 'payments', place.schoolId).filter(
    (p) => termOf(p) === current.id && text(p.data.status).toUpperCase() === 'SUCCESSFUL',
  );
  const collected = payments.reduce((n, p) => n + (Number(p.data.amount) || 0), 0);
  const share = (100 * collected) / billed;
  if (share >= FEES.behind) return [];
  const weeks = Math.max(1, Math.ceil(progress.days / 7));
  const byWeek = Array.from({ length: weeks }, (_, w) => {
    const until = progress.start + (w + 1) * WEEK_MS;
    const sum = payments
      .filter((p) => (dayMs(p.data.date) ?? 0) < until)
      .reduce((n, p) => n + (Number(p.data.amount) || 0), 0);
    return round1((100 * sum) / billed);
  });
  const termName = text(current.data.name) || 'This term';
  return [
    {
      rule: 'FEE_COLLECTION_BEHIND',
      subject: { kind: 'TERM', id: current.id, label: termName },
      severity: share < FEES.serious ? 'HIGH' : 'MEDIUM',
      title: 'Fee collection behind',
      summary: `${pct(share)} of this term's bills collected after ${progress.days} days.`,
      evidence: [
        { label: 'Billed this term', value: money(billed) },
        { label: 'Collected', value: money(collected) },
        { label: 'Share collected', value: pct(share) },
      ],
      series: {
        title: 'Share of the bills collected',
        labels: byWeek.map((_, w) => `Week ${w + 1}`),
        data: byWeek,
        unit: '%',
      },
      table: null,
      explanations: [],
      dataNotes: ['Payments made at the bank but not yet recorded are not counted.'],
      actions: [{ text: 'Go through the balances owed with the bursar.', target: { kind: 'FINANCE', id: null } }],
    },
  ];
}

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
