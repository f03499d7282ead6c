import { DAY_MS } from '@qen/contract';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { clockMinutes } from '../shared/constraintWeek.js';
import { approvedLessons, midnightOf, weekdayOfKey, isWeekday } from '../shared/schoolDay.js';

export interface DemoLessonPlace {
  schoolId: string;
  termId: string;
  /** The term's first day, "YYYY-MM-DD". */
  termStart: string;
  /** The teacher whose lessons get a record history. */
  teacherId: string;
  today: Date;
  random: () => number;
}

const keyOf = (ms: number) => new Date(ms).toISOString().slice(0, 10);
/** The demo school keeps Lagos time, an hour ahead of UTC all year. */
const LAGOS_OFFSET_MINUTES = 60;

/**
 * A holiday in this term and the lesson records of one teacher for the four whole weeks before this one:
 * mostly present (some late), a few missed and one disputed. This week is left for the teacher to check in.
 */
export function seedDemoLessonAttendance(storage: Storage, place: DemoLessonPlace): { holidayKey: string } {
  const { schoolId, termId, termStart, teacherId, today, random } = place;
  const todayMs = Date.parse(`${keyOf(today.getTime())}T00:00:00Z`);
  const thisMonday = todayMs - ((new Date(todayMs).getUTCDay() + 6) % 7) * DAY_MS;
  const startMs = Date.parse(`${termStart}T00:00:00Z`);

  // The term's second Wednesday: a day off that never falls on today.
  let holidayMs = startMs + 7 * DAY_MS;
  while (new Date(holidayMs).getUTCDay() !== 3) holidayMs += DAY_MS;
  if (holidayMs === todayMs) holidayMs += 7 * DAY_MS;
  const holidayKey = keyOf(holidayMs);
  storage.saveDocument('events', newId(), schoolId, {
    schoolId,
    school: { id: schoolId },
    title: "Founders' Day",
    description: 'The school remembers its founding: no lessons today.',
    type: 'HOLIDAY',
    category: 'HOLIDAY',
    startDate: holidayKey,
    endDate: holidayKey,
    isAllDay: true,
    termId,
  });

  const lessons = approvedLessons(storage, schoolId).filter((l) => l.teacherId === teacherId);
  let disputed = false;
  for (let ms = Math.max(startMs, thisMonday - 28 * DAY_MS); ms < thisMonday; ms += DAY_MS) {
    const dateKey = keyOf(ms);
    const day = weekdayOfKey(dateKey);
    if (!isWeekday(day) || dateKey === holidayKey) continue;
    for (const lesson of lessons.filter((l) => l.day === day)) {
      const roll = random();
      const status = !disputed ? 'DISPUTED' : roll < 0.08 ? 'MISSED' : 'PRESENT';
      disputed = true;
      const late = status === 'PRESENT' && roll > 0.8;
      const start = clockMinutes(lesson.timeStart) ?? 8 * 60;
      const checkInMinutes = start - LAGOS_OFFSET_MINUTES + (late ? 4 : -2);
      storage.saveDocument('period_attendance', newId(), schoolId, {
        schoolId,
        school: { id: schoolId },
        termId,
        timetableId: lesson.timetableId,
        teacherId,
        classSectionId: lesson.classSectionId,
        subjectId: lesson.subjectId,
        facilityId: lesson.facilityId,
        event: lesson.event,
        date: midnightOf(dateKey),
        day,
        period: lesson.period,
        timeStart: lesson.timeStart,
        timeEnd: lesson.timeEnd,
        status,
        late,
        checkInAt:
          status === 'PRESENT' || status === 'DISPUTED' ? new Date(ms + checkInMinutes * 60_000).toISOString() : null,
        checkInBy: status === 'PRESENT' || status === 'DISPUTED' ? 'Teacher' : null,
      });
    }
  }
  return { holidayKey };
}
