/** How the "Coming up" block writes its dates and the nearest exam. */
import type { UpcomingItem } from '../api/upcomingCalendarItems';

const DAY_MS = 86_400_000;

const midnight = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();

/** "today" (or earlier), "tomorrow", "in 3 days": whole local days from today to `start`. */
export function dayDistance(start: string, now: Date = new Date()): string {
  const days = Math.round((midnight(new Date(start)) - midnight(now)) / DAY_MS);
  if (days <= 0) return 'today';
  return days === 1 ? 'tomorrow' : `in ${days} days`;
}

/** "Mon 5 Jan" in the machine's own way of writing dates, and ", 09:00" for a timed item. */
export function itemDateText(item: Pick<UpcomingItem, 'start' | 'allDay'>): string {
  const start = new Date(item.start);
  const day = start.toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short' });
  if (item.allDay) return day;
  return `${day}, ${start.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' })}`;
}

export const isExam = (item: Pick<UpcomingItem, 'kind'>) => item.kind === 'EXAM';

/** The row's second line: the date, then an exam's subjects or the event's place. */
export function itemDetailText(item: UpcomingItem): string {
  const place = isExam(item) && item.subjects.length > 0 ? item.subjects.join(', ') : (item.location ?? '');
  return [itemDateText(item), place].filter(Boolean).join(' · ');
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
export function examBanner(items: readonly UpcomingItem[], now: Date = new Date()): ExamBanner | null {
  const first = items.find(isExam);
  if (!first?.examId) return null;
  const count = items.filter((item) => isExam(item) && item.examId === first.examId).length;
  return {
    examId: first.examId,
    examName: first.examName || first.title,
    kicker: `⏰ EXAMS ${dayDistance(first.start, now).toUpperCase()}`,
    firstPaper: [`First paper ${itemDateText(first)}`, first.subjects.join(', ')].filter(Boolean).join(' · '),
    papers: `${count} ${count === 1 ? 'paper' : 'papers'} in the next two weeks`,
  };
}
