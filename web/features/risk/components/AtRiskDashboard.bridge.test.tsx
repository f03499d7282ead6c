// The at-risk list over the real SQL bridge: the weights and the app activity the hooks copy in
// are what the risk views score with, the list reads again after each copy, and a list with more
// than one page of flagged students is read to its end. The bridge helpers need Node's module
// URLs, so the document comes from jsdom by hand.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import type { SqlValue } from '@/core/data/sqlBridge';
import { rawConnection } from '@/core/data/testing/rawConnection';
import type { OperationHandler } from '@/core/app/testing/fakeServer';

installNodeDocument();
const { fireEvent, render, screen, within } = await nodeTestingLibrary();
const { createFakeServer, renderTree } = await import('@/core/app/testing/fakeServer');
const { schoolActions } = await import('@/core/app/store/schoolSlice');
const { AtRiskDashboard } = await import('./AtRiskDashboard');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

const handle = () => rawConnection(DB);
const dayAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString().slice(0, 10);

async function insert(table: string, row: Record<string, SqlValue>) {
  const columns = Object.keys(row);
  await handle().execute(
    `INSERT INTO ${table} (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
    columns.map((c) => row[c]),
  );
}

/** A school with a current term (the second of its session) and its class "JSS 1". */
async function school(key: string) {
  const id = (name: string) => `${key}-${name}`;
  await insert('schools', { id: id('school'), email: `${key}@school.test`, session_id: id('ses') });
  await insert('sessions', {
    id: id('ses'),
    school_id: id('school'),
    year: 2026,
    current_term: 0,
    term_ids: JSON.stringify([{ id: id('t1') }]),
  });
  await insert('terms', { id: id('t1'), session_id: id('ses'), name: 'First', start: '2026-09-01' });
  await insert('classes', { id: id('class'), name: 'JSS 1' });
  await insert('class_sections', { id: id('sec'), class_id: id('class'), section: 'A' });
  return { schoolId: id('school'), termId: id('t1'), sectionId: id('sec') };
}

const weights = (schoolId: string, values: [number, number, number, number]) => ({
  riskWeights: {
    id: schoolId,
    school: schoolId,
    attendanceWeight: values[0],
    gradeWeight: values[1],
    disciplinaryWeight: values[2],
    engagementWeight: values[3],
    updatedAt: '2026-12-01T10:00:00.000Z',
    updatedBy: schoolId,
  },
});

function open(schoolId: string, handlers: Record<string, OperationHandler>) {
  const server = createFakeServer({
    GetEngagementOverview: () => Promise.reject(new Error('offline')),
    GetStudentLastActive: () => Promise.reject(new Error('offline')),
    ...handlers,
  });
  const tree = renderTree(server, '/admin/reports/risk', (store) =>
    store.dispatch(schoolActions.setSchool({ id: schoolId, name: 'Demo', session: { currentTerm: 0 } })),
  );
  render(tree.wrap(<AtRiskDashboard />));
  return server;
}

describe('the at-risk list', () => {
  it('scores nobody before the weights are copied, then lists the flagged students with their breakdown', async () => {
    const { schoolId, termId, sectionId } = await school('first');
    await insert('students', {
      id: 'first-ada',
      school_id: schoolId,
      class_id: sectionId,
      student_id: 'ST-1',
      first_name: 'Ada',
      last_name: 'Obi',
    });
    await insert('students', {
      id: 'first-ben',
      school_id: schoolId,
      student_id: 'ST-2',
      first_name: 'Ben',
      last_name: 'Eze',
    });
    for (let i = 0; i < 4; i++) {
      await insert('attendance', {
        id: `first-a${i}`,
        student_id: 'first-ada',
        term_id: termId,
        date: `d${i}`,
        status: 'ABSENT',
      });
    }
    for (let i = 0; i < 2; i++) {
      await insert('disciplinary_records', {
        id: `first-d${i}`,
        student_id: 'first-ben',
        date: dayAgo(i + 1),
        type: 'CONDUCT',
        title: i === 0 ? 'Fighting' : 'Rudeness',
        category: 'CONDUCT',
        severity: 'MAJOR',
      });
    }

    // Offline, never opened online: no weights, so no scores.
    const offline = open(schoolId, { GetRiskWeights: () => Promise.reject(new Error('offline')) });
    expect(await screen.findByText('No students currently flagged as at-risk.')).toBeTruthy();
    expect(offline.calls.map((c) => c.name)).not.toContain('GetStudentLastActive');

    // Online with the app part on: the weights and the app activity are copied, and the list reads again.
    open(schoolId, {
      GetRiskWeights: () => weights(schoolId, [30, 30, 20, 20]),
      GetStudentLastActive: () => ({
        studentLastActive: [
          { studentId: 'first-ben', lastActiveDay: null },
          { studentId: 'first-ada', lastActiveDay: dayAgo(1) },
        ],
      }),
      GetEngagementOverview: () => ({
        engagementOverview: { disengaged: [{ studentId: 'first-ben', lastActiveDay: null, daysInactive: null }] },
      }),
    });
    // Ada: 4 absences at 30 → 30 (MEDIUM). Ben: 2 incidents → 10, never used the app → 20 (MEDIUM).
    const ben = await screen.findByRole('article', { name: 'Ben Eze' });
    const ada = screen.getByRole('article', { name: 'Ada Obi' });
    expect(screen.getByText('2 flagged')).toBeTruthy();
    expect(within(ada).getByText('ST-1 · JSS 1')).toBeTruthy();
    expect(within(ben).getByText('ST-2')).toBeTruthy();
    expect(within(ben).getByText('Has never used the student app')).toBeTruthy();
    expect(within(ben).getAllByText('Medium risk')).toHaveLength(1);
    expect(await DB.get('risk_weights', schoolId)).toMatchObject({ engagementWeight: 20, isDirty: 0 });
    expect(await DB.getSyncQueue('waiting')).toEqual([]);

    fireEvent.keyDown(within(ben).getByRole('button', { expanded: false }), { key: 'Enter' });
    const focus = await within(ben).findByRole('region', { name: 'Where to focus' });
    expect(
      within(focus)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual([
      '2 disciplinary incidents in the last 90 days (most recent: conduct). A counselling or pastoral check-in may help.',
      'Has never used the student app — help them get signed in.',
    ]);
    const parts = within(ben).getByRole('region', { name: 'Score breakdown' });
    expect(within(parts).getByText('10.0 / 20.0 pts')).toBeTruthy();
    expect(within(parts).getByText('20.0 / 20.0 pts')).toBeTruthy();
    expect(within(parts).getByText('No attendance recorded this term yet.')).toBeTruthy();
    expect(within(parts).getByText('Has never used the student app.')).toBeTruthy();
    expect(within(ben).getByRole('button', { name: 'Open student profile' })).toBeTruthy();
  });

  it('reads past the first 200 students while the last one read is still flagged', async () => {
    const { schoolId, termId } = await school('many');
    // 230 students absent once each: 40 attendance points, MEDIUM; then 5 unflagged ones.
    await handle().execute(
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 235)
       INSERT INTO students (id, school_id, student_id, first_name, last_name)
       SELECT 'many-' || i, ?, 'M-' || i, 'Student', 'No' || i FROM n`,
      [schoolId],
    );
    await handle().execute(
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 230)
       INSERT INTO attendance (id, student_id, term_id, date, status)
       SELECT 'many-a' || i, 'many-' || i, ?, 'd', 'ABSENT' FROM n`,
      [termId],
    );
    open(schoolId, { GetRiskWeights: () => weights(schoolId, [40, 40, 20, 0]) });
    expect(await screen.findByText('230 flagged', undefined, { timeout: 30_000 })).toBeTruthy();
    expect(screen.getAllByRole('article')).toHaveLength(230);
  });
});
