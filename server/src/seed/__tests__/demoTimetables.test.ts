import { afterAll, describe, expect, it, vi } from 'vitest';
import { Storage } from '../../storage/db.js';
import { seedDemoSchool } from '../demo.js';
import { CONFLICTS } from '../../features/timetable/clashRecords.js';

// Seeding the whole demo school takes seconds, and longer beside the other suites' work.
vi.setConfig({ testTimeout: 180_000 });

const storage = new Storage(null);
afterAll(() => storage.close());

type Lesson = { subject?: { id: string }; teacher?: { id: string } };
type Week = Array<{ day: string; periods: Array<{ number: number; fixed: boolean; events: Lesson[] }> }>;

describe('the demo school’s class timetables', () => {
  it('gives every section a week: eight approved and on the teachers’ schedules, two submitted, two drafts, and only the clashes left for review', async () => {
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
    const clashes: Array<[key: string, held: string, other: string]> = [];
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
        const held = taken.get(key);
        if (held) clashes.push([key, held, timetable.id]);
        else taken.set(key, timetable.id);
        expect(scheduled.has(`${key}:${timetable.id}`)).toBe(timetable.data.status === 'APPROVED');
      }
    }

    // Left for the review: the first teacher twice in the two waiting first-level classes, and a
    // teacher of an approved class booked again by the last waiting one, recorded a week ago.
    const bySection = (index: number) =>
      timetables.find((t) => (t.data.class as { id: string }).id === demo.classSectionIds[index])!;
    const last = bySection(demo.classSectionIds.length - 1);
    expect(clashes).toHaveLength(2);
    const pair = clashes.find(([key]) => key.startsWith(`${demo.teacherIds[0]}:`))!;
    expect(new Set(pair.slice(1))).toEqual(new Set([bySection(0).id, bySection(1).id]));
    const queued = clashes.find((clash) => clash !== pair)!;
    expect(queued.includes(last.id)).toBe(true);
    expect(last.data.syncStatus).toBe('CONFLICT');
    const [teacher, day, period] = queued[0].split(':');
    const holder = queued[1] === last.id ? queued[2] : queued[1];
    expect(timetables.find((t) => t.id === holder)!.data.status).toBe('APPROVED');
    const recorded = live(CONFLICTS);
    expect(recorded).toHaveLength(1);
    expect(recorded[0].data).toMatchObject({
      teacherId: teacher,
      conflictSlots: [
        {
          day,
          period: Number(period),
          detectedAt: '2026-12-07T10:00:00.000Z',
          existing: { timetable: holder },
          incoming: { timetable: last.id },
        },
      ],
    });
  });
});
