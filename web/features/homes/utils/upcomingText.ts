/** How the "Coming up" block writes its dates and the nearest exam. */
import { DAY_MS } from '@qen/contract';
import { schoolDateTimeText, schoolMoment } from '@/core/format/schoolClock';
import type { UpcomingItem } from '../api/upcomingCalendarItems';

const dayNumber = (dateKey: string) => Date.parse(`${dateKey}T00:00:00.000Z`) / DAY_MS;

/** "today" (or earlier), "tomorrow", "in 3 days": whole days of the school's calendar from today to `start`. */
export function dayDistance(start: string, now: Date = new Date(), zone?: string | null): string {
  const days = Math.round(
    dayNumber(schoolMoment(new Date(start), zone).dateKey) - dayNumber(schoolMoment(now, zone).dateKey),
  );
  if (days <= 0) return 'today';
  return days === 1 ? 'tomorrow' : `in ${days} days`;
}

/**
 * "Mon 5 Jan" in the machine's own way of writing dates, and ", 2:00 PM" for a timed item: the
 * item's start read on the school's clock, as its class pages show it.
 */
export function itemDateText(item: Pick<UpcomingItem, 'start' | 'allDay'>, zone?: string | null): string {
  const day = schoolDateTimeText(item.start, zone, { weekday: 'short', day: 'numeric', month: 'short' });
  if (item.allDay) return day;
  return `${day}, ${schoolDateTimeText(item.start, zone, { hour: 'numeric', minute: '2-digit' })}`;
}

export const isExam = (item: Pick<UpcomingItem, 'kind'>) => item.kind === 'EXAM';

/** The row's second line: the date, then an exam's subjects or the event's place. */
export function itemDetailText(item: UpcomingItem, zone?: string | null): string {
  const place = isExam(item) && item.subjects.length > 0 ? item.subjects.join(', ') : (item.location ?? '');
  return [itemDateText(item, zone), place].filter(Boolean).join(' · ');
}

export function itemTag(item: Pick<UpcomingItem, 'kind' | 'importance'>): string | null {
  if (isExam(item)) return 'Exam';
  if (item.importance === 'CRITICAL') return 'Important';
  if (item.importance === 'HIGH') return 'High';
  return null;
}

export interface ExamBanner {
  examId: string;
  examName: string;
  kicker: string;
  firstPaper: string;
  papers: string;
}

/** The banner of the first exam paper in the list, counting only that exam's papers. */
export function examBanner(
  items: readonly UpcomingItem[],
  now: Date = new Date(),
  zone?: string | null,
): ExamBanner | null {
  const first = items.find(isExam);
  if (!first?.examId) return null;
  const count = items.filter((item) => isExam(item) && item.examId === first.examId).length;
  return {
    examId: first.examId,
    examName: first.examName || first.title,
    kicker: `⏰ EXAMS ${dayDistance(first.start, now, zone).toUpperCase()}`,
    firstPaper: [`First paper ${itemDateText(first, zone)}`, first.subjects.join(', ')].filter(Boolean).join(' · '),
    papers: `${count} ${count === 1 ? 'paper' : 'papers'} in the next two weeks`,
  };
}
