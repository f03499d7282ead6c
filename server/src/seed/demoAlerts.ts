/**
 * The demo school's early-warning alerts, as this morning's check left them: JSS 1 A's attendance
 * falling, a JSS 2 student down in three subjects, JSS 1 B's English scores not entered and fee
 * collection behind (fixed ids, so the health report's demo can cite them), plus one marked seen,
 * one dismissed with a note and one resolved last week. The check counts as run today, so the
 * daily check first runs over the records tomorrow.
 */
import { DAY_MS } from '@qen/contract';
import { newAlert, SCHOOL_ALERT_SETTINGS, SCHOOL_ALERTS, type AlertData } from '../features/alerts/alertRecords.js';
import type { Finding } from '../features/alerts/alertRules.js';
import type { Storage } from '../storage/db.js';

export const DEMO_ALERT_IDS = {
  attendance: 'a1e700000000000000000001',
  studentDrop: 'a1e700000000000000000002',
  scoresNotEntered: 'a1e700000000000000000003',
  fees: 'a1e700000000000000000004',
} as const;

interface DemoAlertPlace {
  schoolId: string;
  today: Date;
  /** [JSS 1 A, JSS 1 B, JSS 2 A] with their labels. */
  sections: Array<{ id: string; label: string }>;
  /** Two students of JSS 2 A: the one whose scores fell, and one whose dismissed alert the demo keeps. */
  students: Array<{ id: string; name: string }>;
  /** Two students of JSS 1 A, away most of last week. */
  absentees: Array<{ id: string; name: string }>;
  schoolName: string;
  termId: string | null;
}

type Extra = Partial<AlertData>;

function findings(place: DemoAlertPlace): Array<[string, Finding, number, Extra]> {
  const [jss1a, jss1b, jss2a] = place.sections;
  const [dropping, second] = place.students;
  const section = (s: { id: string }) => ({ kind: 'CLASS_SECTION', id: s.id });
  const base = { series: null, table: null, explanations: [], dataNotes: [] };
  return [
    [
      DEMO_ALERT_IDS.attendance,
      {
        ...base,
        rule: 'CLASS_ATTENDANCE_DECLINE',
        subject: { kind: 'CLASS_SECTION', id: jss1a.id, label: jss1a.label },
        severity: 'MEDIUM',
        title: `${jss1a.label}: attendance falling`,
        summary: '84.5% attended last week against 94.2% in the three weeks before.',
        evidence: [
          { label: 'Attendance last week', value: '84.5%' },
          { label: 'Attendance in the three weeks before', value: '94.2%' },
          { label: 'Fall', value: '9.7 points' },
          { label: 'Absences last week', value: '13' },
        ],
        series: {
          title: 'Attendance by week',
          labels: ['3 weeks before', '2 weeks before', 'The week before', 'Last week'],
          data: [95.1, 93.8, 93.7, 84.5],
          unit: '%',
        },
        table: {
          columns: ['Student', 'Days absent last week'],
          rows: place.absentees.map((a) => [a.name, '4']),
        },
        explanations: [
          {
            text: 'A few students account for most of the absences, rather than the whole class.',
            basis: '2 students missed 8 of the 13 days lost last week.',
          },
        ],
        dataNotes: [
          'Excused absences and days without a register are left out.',
          'The register says who was away, not why.',
        ],
        actions: [{ text: "Go through the last week's register with the class teacher.", target: section(jss1a) }],
      },
      1,
      {},
    ],
    [
      DEMO_ALERT_IDS.studentDrop,
      {
        ...base,
        rule: 'STUDENT_SUBJECT_DROP',
        subject: { kind: 'STUDENT', id: dropping.id, label: dropping.name },
        severity: 'MEDIUM',
        title: `${dropping.name}: scores down in 3 subjects`,
        summary: 'Down 14.3 points on average since last term in Mathematics, English Language, Basic Science.',
        evidence: [
          { label: 'Subjects down', value: '3' },
          { label: 'Average fall', value: '14.3 points' },
          { label: 'Class', value: jss2a.label },
        ],
        table: {
          columns: ['Subject', 'Last term', 'This term'],
          rows: [
            ['Mathematics', '71%', '54%'],
            ['English Language', '68%', '55%'],
            ['Basic Science', '66%', '53%'],
          ],
        },
        dataNotes: ["This term's averages rest on the scores entered so far; later assessments may change them."],
        actions: [
          {
            text: 'Talk with the class teacher and the student about what changed.',
            target: { kind: 'STUDENT', id: dropping.id },
          },
        ],
      },
      3,
      {},
    ],
    [
      DEMO_ALERT_IDS.scoresNotEntered,
      {
        ...base,
        rule: 'SCORES_NOT_ENTERED',
        subject: { kind: 'CLASS_SECTION', id: jss1b.id, label: jss1b.label },
        severity: 'LOW',
        title: `${jss1b.label}: scores not entered`,
        summary: 'No scores this term in Basic Science, which other sections of the class already have.',
        evidence: [
          { label: 'Subjects without scores', value: '1' },
          { label: 'Days into the term', value: '24' },
        ],
        table: { columns: ['Subject', 'Students scored in other sections'], rows: [['Basic Science', '20']] },
        dataNotes: ["Scores kept on paper or on a teacher's computer that has not synced yet are not seen."],
        actions: [{ text: 'Ask the subject teachers when the scores will be in.', target: section(jss1b) }],
      },
      2,
      {},
    ],
    [
      DEMO_ALERT_IDS.fees,
      {
        ...base,
        rule: 'FEE_COLLECTION_BEHIND',
        subject: { kind: 'TERM', id: place.termId ?? 'term', label: 'This term' },
        severity: 'HIGH',
        title: 'Fee collection behind',
        summary: "46.8% of this term's bills collected after 38 days.",
        evidence: [
          { label: 'Share collected', value: '46.8%' },
          { label: 'Days into the term', value: '38' },
        ],
        series: {
          title: 'Share of the bills collected',
          labels: ['Week 1', 'Week 2', 'Week 3', 'Week 4', 'Week 5', 'Week 6'],
          data: [12.4, 24.9, 33.0, 39.6, 44.1, 46.8],
          unit: '%',
        },
        dataNotes: ['Payments made at the bank but not yet recorded are not counted.'],
        actions: [{ text: 'Go through the balances owed with the bursar.', target: { kind: 'FINANCE', id: null } }],
      },
      2,
      {},
    ],
    [
      'a1e700000000000000000005',
      {
        ...base,
        rule: 'CLASS_MISSING_RESULTS',
        subject: { kind: 'CLASS_SECTION', id: jss2a.id, label: jss2a.label },
        severity: 'MEDIUM',
        title: `${jss2a.label}: many missing results`,
        summary: `6 of 20 students have no result in English Language.`,
        evidence: [{ label: 'Largest gap', value: '6 of 20 students' }],
        table: { columns: ['Subject', 'Students without a result'], rows: [['English Language', '6 of 20']] },
        dataNotes: ['A student marked absent for an assessment counts as without a result.'],
        actions: [
          { text: 'Check with the subject teachers which students still need a result.', target: section(jss2a) },
        ],
      },
      4,
      { status: 'ACKNOWLEDGED', handledByName: place.schoolName },
    ],
    [
      'a1e700000000000000000006',
      {
        ...base,
        rule: 'STUDENT_SUBJECT_DROP',
        subject: { kind: 'STUDENT', id: second.id, label: second.name },
        severity: 'LOW',
        title: `${second.name}: scores down in 3 subjects`,
        summary: 'Down 11 points on average since last term in Mathematics, Agricultural Science, Civic Education.',
        evidence: [{ label: 'Subjects down', value: '3' }],
        actions: [
          {
            text: 'Talk with the class teacher and the student about what changed.',
            target: { kind: 'STUDENT', id: second.id },
          },
        ],
      },
      6,
      {
        status: 'DISMISSED',
        handledByName: place.schoolName,
        note: 'Known reason: was in hospital for two weeks; extra lessons arranged.',
        dismissedSeverity: 'LOW',
      },
    ],
    [
      'a1e700000000000000000007',
      {
        ...base,
        rule: 'CLASS_ATTENDANCE_DECLINE',
        subject: { kind: 'CLASS_SECTION', id: jss2a.id, label: jss2a.label },
        severity: 'LOW',
        title: `${jss2a.label}: attendance falling`,
        summary: '88% attended in the week against 94% in the three weeks before.',
        evidence: [{ label: 'Fall', value: '6 points' }],
        actions: [{ text: "Go through the last week's register with the class teacher.", target: section(jss2a) }],
      },
      12,
      { status: 'RESOLVED', resolvedAtDaysAgo: 5 } as Extra,
    ],
  ];
}

export function seedDemoAlerts(storage: Storage, place: DemoAlertPlace): void {
  const now = place.today.getTime();
  const at = (daysAgo: number) => new Date(now - daysAgo * DAY_MS).toISOString();
  for (const [id, finding, daysAgo, extra] of findings(place)) {
    const { resolvedAtDaysAgo, ...rest } = extra as Extra & { resolvedAtDaysAgo?: number };
    const alert: AlertData = {
      ...newAlert(finding, at(daysAgo), id),
      lastSeenAt: at(0),
      ...rest,
      ...(rest.handledByName ? { handledAt: at(daysAgo - 1) } : {}),
      ...(resolvedAtDaysAgo ? { resolvedAt: at(resolvedAtDaysAgo), lastSeenAt: at(resolvedAtDaysAgo + 1) } : {}),
    };
    storage.saveDocument(SCHOOL_ALERTS, id, place.schoolId, { ...alert, schoolId: place.schoolId });
  }
  storage.saveDocument(SCHOOL_ALERT_SETTINGS, place.schoolId, place.schoolId, {
    enabled: true,
    disabledRules: [],
    lastRunAt: at(0),
  });
}
