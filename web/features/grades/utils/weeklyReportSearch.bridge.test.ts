// The administrator's name search over the weekly reports, through the real SQL bridge: a report is
// found by its student's name under the list's own filters, whether the student or the report reached
// this computer first, and its entry follows a rename once the report is written again.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { localFilter, NO_FILTERS } from './weeklyReportAdmin';
import { searchWeeklyReports } from './weeklyReportSearch';

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB, 'admin'));
afterAll(() => DB.close());

const SCHOOL = randomServerId();
const student = (id: string, firstName: string, lastName: string) =>
  DB.put('students', { id, studentId: `S-${id.slice(0, 6)}`, firstName, lastName, schoolId: SCHOOL });
const report = (id: string, studentId: string) =>
  DB.put('weekly_reports', {
    id,
    studentId,
    schoolId: SCHOOL,
    classId: 'section-1',
    status: 'SUBMITTED',
    weekStart: '2031-03-03',
    weekEnd: '2031-03-07',
  });

const found = async (text: string) => {
  const where = localFilter({ ...NO_FILTERS, status: 'SUBMITTED' }, SCHOOL);
  const page = await searchWeeklyReports(text, 20, 0, where);
  return page.items.map((r) => r.id).sort();
};

describe('searching the weekly reports by a student’s name', () => {
  it.each([
    ['the student stored first', true],
    ['the report stored first', false],
  ])('finds a report with %s', async (_, studentFirst) => {
    const [studentId, reportId] = [randomServerId(), randomServerId()];
    const name = `Bayo${studentId.slice(0, 6)}`;
    if (studentFirst) await student(studentId, name, 'Adeyemi');
    await report(reportId, studentId);
    if (!studentFirst) await student(studentId, name, 'Adeyemi');
    expect(await found(name)).toEqual([reportId]);
    expect(await found(`${name} Adeyemi`)).toEqual([reportId]);
    // The entry stays the report's own: a rename reaches it when the report is written again.
    await student(studentId, name, 'Okoro');
    await report(reportId, studentId);
    expect(await found(`${name} Okoro`)).toEqual([reportId]);
    expect(await found(`${name} Adeyemi`)).toEqual([]);
  });
});
