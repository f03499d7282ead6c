import { describe, expect, it } from 'vitest';
import { Storage } from '../../../storage/db.js';
import {
  allAlerts,
  checkIfDue,
  handleAlert,
  readSettings,
  runCheck,
  updateSettings,
  type AlertAccess,
} from '../alertRecords.js';
import type { AlertRule } from '../alertRules.js';

const SCHOOL = 'school1';
const DAY = 86_400_000;
const NOW = Date.parse('2026-11-20T12:00:00.000Z');
const ADMIN: AlertAccess = {
  identity: { userId: SCHOOL, role: 'admin', schoolId: SCHOOL },
  canSeeAcademic: true,
  canSeeStaffing: true,
  canSeeFinance: true,
  canManage: true,
};

let seq = 0;
const put = (storage: Storage, collection: string, data: Record<string, unknown>, id = `${collection}-${++seq}`) =>
  storage.saveDocument(collection, id, SCHOOL, data).id;
const day = (daysAgo: number) => new Date(NOW - daysAgo * DAY).toISOString().slice(0, 10) + 'T00:00:00.000Z';

/** One class of two sections (A with five students, B with four), two terms and three subjects. */
function school() {
  const storage = new Storage(null);
  storage.saveDocument('schools', SCHOOL, SCHOOL, { name: 'Test School' });
  put(storage, 'classes', { name: 'JSS 1' }, 'c1');
  put(storage, 'class_sections', { classId: 'c1', section: 'A' }, 'sA');
  put(storage, 'class_sections', { classId: 'c1', section: 'B' }, 'sB');
  const a = [1, 2, 3, 4, 5].map((n) =>
    put(storage, 'students', { firstName: `Ada${n}`, lastName: 'Obi', classId: 'sA' }),
  );
  const b = [1, 2, 3, 4].map((n) =>
    put(storage, 'students', { firstName: `Bola${n}`, lastName: 'Eze', classId: 'sB' }),
  );
  put(storage, 'terms', { name: 'Third Term', start: '2026-04-20', end: '2026-07-24' }, 't0');
  put(storage, 'terms', { name: 'First Term', start: '2026-09-14', end: '2026-12-18' }, 't1');
  const subjects = ['Mathematics', 'English', 'Science'].map((name) => put(storage, 'subjects', { name }));
  return { storage, a, b, subjects };
}
type School = ReturnType<typeof school>;

const score = (s: School, student: string, subject: string, termId: string, percentage: number, extra = {}) =>
  put(s.storage, 'grade_records', { studentId: student, subjectId: subject, termId, percentage, ...extra });

const mark = (s: School, student: string, section: string, daysAgo: number, status: string) =>
  put(s.storage, 'attendance', { student: { id: student }, class: { id: section }, date: day(daysAgo), status });

const setStatus = (s: School, id: string, data: Record<string, unknown>) =>
  s.storage.saveDocument(id.split('-')[0], id, SCHOOL, { ...s.storage.getRecord(id.split('-')[0], id)!.data, ...data });

interface Case {
  rule: AlertRule;
  note: string;
  /** Makes the records that raise the alert; answers what `mend` needs. */
  raise: (s: School) => string[];
  mend: (s: School, made: string[]) => void;
  severity: string;
  title: RegExp;
}

const CASES: Case[] = [
  {
    rule: 'CLASS_ATTENDANCE_DECLINE',
    note: 'two of five students away all of last week against a full three weeks before',
    raise: (s) => {
      const absent: string[] = [];
      for (let d = 1; d <= 27; d += 1) {
        if ([0, 6].includes(new Date(NOW - d * DAY).getUTCDay())) continue;
        s.a.forEach((student, n) => {
          const id = mark(s, student, 'sA', d, d <= 6 && n < 2 ? 'ABSENT' : 'PRESENT');
          if (d <= 6 && n < 2) absent.push(id);
        });
      }
      return absent;
    },
    mend: (s, absent) => absent.forEach((id) => setStatus(s, id, { status: 'LATE' })),
    severity: 'HIGH',
    title: /^JSS 1 A: attendance falling$/,
  },
  {
    rule: 'STUDENT_SUBJECT_DROP',
    note: 'three subjects each down 15 to 20 points',
    raise: (s) => {
      s.subjects.forEach((subject) => score(s, s.a[0], subject, 't0', 80));
      return s.subjects.map((subject, n) => score(s, s.a[0], subject, 't1', 60 + n * 2));
    },
    mend: (s, made) => made.forEach((id) => setStatus(s, id, { percentage: 78 })),
    severity: 'MEDIUM',
    title: /^Ada1 Obi: scores down in 3 subjects$/,
  },
  {
    rule: 'SCORES_NOT_ENTERED',
    note: 'Mathematics scored in section A, none in B, past half the term',
    raise: (s) => {
      s.a.forEach((student) => score(s, student, s.subjects[0], 't1', 70));
      return [];
    },
    mend: (s) => s.b.forEach((student) => score(s, student, s.subjects[0], 't1', 70)),
    severity: 'HIGH',
    title: /^JSS 1 B: scores not entered$/,
  },
  {
    rule: 'CLASS_MISSING_RESULTS',
    note: 'two of five scored, one marked absent: three without a result',
    raise: (s) => {
      score(s, s.a[0], s.subjects[1], 't1', 70);
      score(s, s.a[1], s.subjects[1], 't1', 70);
      return [score(s, s.a[2], s.subjects[1], 't1', 0, { cassStatus: 'ABSENT' })];
    },
    mend: (s, [absent]) => {
      setStatus(s, absent, { cassStatus: null, percentage: 55 });
      s.a.slice(3).forEach((student) => score(s, student, s.subjects[1], 't1', 70));
    },
    severity: 'HIGH',
    title: /^JSS 1 A: many missing results$/,
  },
  {
    rule: 'FEE_COLLECTION_BEHIND',
    note: 'a quarter of the bills collected ten weeks into the term',
    raise: (s) => {
      s.a
        .slice(0, 4)
        .forEach((student) =>
          put(s.storage, 'invoices', { student: { id: student }, term: { id: 't1' }, totalAmount: 50000 }),
        );
      put(s.storage, 'payments', { term: { id: 't1' }, amount: 50000, status: 'SUCCESSFUL', date: day(40) });
      put(s.storage, 'payments', { term: { id: 't1' }, amount: 90000, status: 'FAILED', date: day(30) });
      return [];
    },
    mend: (s) => put(s.storage, 'payments', { term: { id: 't1' }, amount: 110000, status: 'SUCCESSFUL', date: day(2) }),
    severity: 'HIGH',
    title: /^Fee collection behind$/,
  },
];

const ofRule = (s: School, rule: AlertRule) => allAlerts(s.storage, SCHOOL).filter((a) => a.ruleKey === rule);

describe('the early-warning rules', () => {
  it.each(CASES)('$rule: raised ($note), kept on the next check, resolved once mended', (c) => {
    const s = school();
    const made = c.raise(s);
    runCheck(s.storage, SCHOOL, NOW);
    const [raised, ...more] = ofRule(s, c.rule);
    expect(more).toEqual([]);
    expect(raised).toMatchObject({ status: 'OPEN', severity: c.severity, resolvedAt: null });
    expect(raised.title).toMatch(c.title);
    expect(raised.evidence.length).toBeGreaterThan(0);
    expect(raised.actions[0].text).toBeTruthy();

    // Found again: the same alert, not a second one.
    runCheck(s.storage, SCHOOL, NOW + DAY);
    expect(ofRule(s, c.rule).map((a) => [a.id, a.status])).toEqual([[raised.id, 'OPEN']]);

    c.mend(s, made);
    runCheck(s.storage, SCHOOL, NOW + 2 * DAY);
    expect(ofRule(s, c.rule)).toEqual([
      expect.objectContaining({ id: raised.id, status: 'RESOLVED', resolvedAt: new Date(NOW + 2 * DAY).toISOString() }),
    ]);
  });

  it('raises nothing on records that are fine or too thin to say anything', () => {
    const s = school();
    for (let d = 1; d <= 3; d += 1) s.a.forEach((student) => mark(s, student, 'sA', d, 'ABSENT'));
    s.subjects.forEach((subject) => {
      score(s, s.a[0], subject, 't0', 80);
      score(s, s.a[0], subject, 't1', 75);
    });
    runCheck(s.storage, SCHOOL, NOW);
    // Attendance has too few marks; scores fell 5 points only. Only the gaps the fixture leaves show.
    expect(
      allAlerts(s.storage, SCHOOL)
        .map((a) => a.ruleKey)
        .sort(),
    ).toEqual(['CLASS_MISSING_RESULTS', 'SCORES_NOT_ENTERED']);
  });

  it('attendance sends its weekly series as percentages and names who was away', () => {
    const s = school();
    CASES[0].raise(s);
    runCheck(s.storage, SCHOOL, NOW);
    const [alert] = ofRule(s, 'CLASS_ATTENDANCE_DECLINE');
    expect(alert.series).toMatchObject({ unit: '%', data: [100, 100, 100, 60] });
    expect(alert.table?.rows.map((r) => r[0])).toEqual(['Ada1 Obi', 'Ada2 Obi']);
    expect(alert.explanations).toHaveLength(1);
    expect(alert.actions[0].target).toEqual({ kind: 'CLASS_SECTION', id: 'sA' });
  });

  it('fee collection gives its amounts in whole naira and the share collected', () => {
    const s = school();
    CASES[4].raise(s);
    runCheck(s.storage, SCHOOL, NOW);
    const [alert] = ofRule(s, 'FEE_COLLECTION_BEHIND');
    expect(alert.evidence).toEqual([
      { label: 'Billed this term', value: '₦200,000' },
      { label: 'Collected', value: '₦50,000' },
      { label: 'Share collected', value: '25%' },
    ]);
  });
});

describe('the check and its settings', () => {
  it('a switched-off rule raises nothing new and leaves its alerts as they are', () => {
    const s = school();
    CASES[4].raise(s);
    runCheck(s.storage, SCHOOL, NOW);
    updateSettings(s.storage, SCHOOL, { disabledRules: ['FEE_COLLECTION_BEHIND', 'SCORES_NOT_ENTERED'] });
    CASES[4].mend(s, []);
    runCheck(s.storage, SCHOOL, NOW + DAY);
    expect(ofRule(s, 'FEE_COLLECTION_BEHIND').map((a) => a.status)).toEqual(['OPEN']);

    const t = school();
    updateSettings(t.storage, SCHOOL, { disabledRules: ['FEE_COLLECTION_BEHIND'] });
    CASES[4].raise(t);
    runCheck(t.storage, SCHOOL, NOW);
    expect(ofRule(t, 'FEE_COLLECTION_BEHIND')).toEqual([]);
  });

  it('refuses an unknown rule and changes nothing', () => {
    const s = school();
    updateSettings(s.storage, SCHOOL, { disabledRules: ['SCORES_NOT_ENTERED'] });
    expect(() => updateSettings(s.storage, SCHOOL, { disabledRules: ['NOT_A_RULE'], enabled: false })).toThrow(
      /Unknown alert rule: NOT_A_RULE/,
    );
    expect(readSettings(s.storage, SCHOOL)).toMatchObject({ enabled: true, disabledRules: ['SCORES_NOT_ENTERED'] });
  });

  it('runs the daily check once a day while it is on', () => {
    const s = school();
    checkIfDue(s.storage, SCHOOL, NOW);
    const first = readSettings(s.storage, SCHOOL).lastRunAt;
    expect(first).toBe(new Date(NOW).toISOString());
    checkIfDue(s.storage, SCHOOL, NOW + 3_600_000);
    expect(readSettings(s.storage, SCHOOL).lastRunAt).toBe(first);
    updateSettings(s.storage, SCHOOL, { enabled: false });
    checkIfDue(s.storage, SCHOOL, NOW + DAY);
    expect(readSettings(s.storage, SCHOOL).lastRunAt).toBe(first);
    updateSettings(s.storage, SCHOOL, { enabled: true });
    checkIfDue(s.storage, SCHOOL, NOW + DAY);
    expect(readSettings(s.storage, SCHOOL).lastRunAt).toBe(new Date(NOW + DAY).toISOString());
  });

  it('a dismissed alert stays dismissed until it gets more serious', () => {
    const s = school();
    CASES[1].raise(s);
    runCheck(s.storage, SCHOOL, NOW);
    const [alert] = ofRule(s, 'STUDENT_SUBJECT_DROP');
    handleAlert(s.storage, ADMIN, alert.id, 'DISMISS', '  Known: family moved house.  ', NOW);
    runCheck(s.storage, SCHOOL, NOW + DAY);
    expect(ofRule(s, 'STUDENT_SUBJECT_DROP')[0]).toMatchObject({
      status: 'DISMISSED',
      note: 'Known: family moved house.',
      handledByName: 'Test School',
    });
    // A fourth subject down makes it serious: it comes back.
    const extra = put(s.storage, 'subjects', { name: 'Civic Education' });
    score(s, s.a[0], extra, 't0', 90);
    score(s, s.a[0], extra, 't1', 50);
    runCheck(s.storage, SCHOOL, NOW + 2 * DAY);
    expect(ofRule(s, 'STUDENT_SUBJECT_DROP')[0]).toMatchObject({ id: alert.id, status: 'OPEN', severity: 'HIGH' });
  });
});
