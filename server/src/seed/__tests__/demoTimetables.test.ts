import { afterAll, describe, expect, it } from 'vitest';
import { Storage } from '../../storage/db.js';
import { seedDemoSchool } from '../demo.js';

const storage = new Storage(null);
afterAll(() => storage.close());

type Lesson = { subject?: { id: string }; teacher?: { id: string } };
type Week = Array<{ day: string; periods: Array<{ number: number; fixed: boolean; events: Lesson[] }> }>;

describe('the demo school’s class timetables', () => {
  it('gives every section a week without clashes: eight approved and on the teachers’ schedules, two submitted, two drafts', async () => {
    const demo = await seedDemoSchool(storage, new Date('2026-12-14T10:00:00Z'));
    const live = (collection: string) =>
      storage.listLive({ collection, schoolId: demo.schoolId, where: [], offset: 0, limit: 1000 }).items;
    const timetables = live('timetables');
    expect(timetables.map((t) => (t.data.class as { id: string }).id).sort()).toEqual([...demo.classSectionIds].sort());
    const statusOf = (t: (typeof timetables)[number]) => (t.data.submittedAt ? 'SUBMITTED' : t.data.status);
    const counts = timetables.reduce<Record<string, number>>((acc, t) => {
      acc[String(statusOf(t))] = (acc[String(statusOf(t))] ?? 0) + 1;
      return acc;
    }, {});
    expect(counts).toEqual({ APPROVED: 8, SUBMITTED: 2, PENDING: 2 });

    const taken = new Map<string, string>();
    const scheduled = new Set<string>();
    for (const record of live('teacher_availability')) {
      for (const entry of record.data.fixedSchedules as Array<{
        day: string;
        period: number;
        sourceTimetable: { id: string };
      }>) {
        scheduled.add(`${String(record.data.teacherId)}:${entry.day}:${entry.period}:${entry.sourceTimetable.id}`);
      }
    }
    for (const timetable of timetables) {
      const week = timetable.data.constraints as Week;
      const lessons = week.flatMap((day) =>
        day.periods
          .filter((p) => !p.fixed)
          .flatMap((p) => p.events.map((e) => ({ day: day.day, number: p.number, e }))),
      );
      expect(lessons.length).toBeGreaterThan(0);
      for (const { day, number, e } of lessons) {
        const key = `${e.teacher!.id}:${day}:${number}`;
        expect(taken.get(key), `${key} twice`).toBeUndefined();
        taken.set(key, timetable.id);
        expect(scheduled.has(`${key}:${timetable.id}`)).toBe(timetable.data.status === 'APPROVED');
      }
    }
  });
});
