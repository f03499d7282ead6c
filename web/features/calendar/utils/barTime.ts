import { eventTimeText, type SchoolEvent } from '@/features/events';

/** The start time as a bar or a PDF cell shows it: the time text up to its first blank. */
export function barTime(event: SchoolEvent): string {
  const text = eventTimeText(event);
  return text ? text.split(' ')[0] : '';
}
