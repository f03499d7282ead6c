import type { WeekDay, WeekPeriod } from '../../shared/constraintWeek.js';

const DAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'];
const LESSON_MINUTES = 40;
const BREAK_MINUTES = 20;
/** The break comes after the fourth lesson. */
const BREAK_AFTER = 4;
const LESSONS = 8;

function clock(minutes: number): string {
  const hour = Math.floor(minutes / 60);
  const shown = hour % 12 === 0 ? 12 : hour % 12;
  return `${String(shown).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')} ${hour >= 12 ? 'PM' : 'AM'}`;
}

/**
 * The demo school's week: eight 40-minute periods from 08:00 with a 20-minute break after the fourth,
 * assembly in Monday's first period and sports in Friday's last.
 */
export function demoPeriodWeek(): WeekDay[] {
  return DAYS.map((day) => {
    const periods: WeekPeriod[] = [];
    let start = 8 * 60;
    const add = (minutes: number, name: string, event?: string) => {
      periods.push({
        number: periods.length,
        name,
        timeStart: clock(start),
        timeEnd: clock(start + minutes),
        fixed: !!event,
        events: event ? [{ event }] : [],
      });
      start += minutes;
    };
    for (let lesson = 0; lesson < LESSONS; lesson += 1) {
      if (lesson === BREAK_AFTER) add(BREAK_MINUTES, 'break', 'break');
      const assembly = day === 'MONDAY' && lesson === 0;
      const sports = day === 'FRIDAY' && lesson === LESSONS - 1;
      add(
        LESSON_MINUTES,
        assembly ? 'assembly' : sports ? 'sports' : '',
        assembly ? 'assembly' : sports ? 'sports' : undefined,
      );
    }
    return { day, periods };
  });
}
