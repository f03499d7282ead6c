import { gql, type TypedDocumentNode } from '@apollo/client';

/** One element of the school calendar's next days: an exam paper (kind EXAM) or an event. */
export interface UpcomingItem {
  id: string;
  kind: string;
  title: string;
  start: string;
  end: string | null;
  allDay: boolean;
  location: string | null;
  importance: string | null;
  eventType: string | null;
  examId: string | null;
  examName: string | null;
  subjects: string[];
  classes: string[];
}

export const UPCOMING_DAYS = 14;
export const UPCOMING_POLL_MS = 600_000;

export const UPCOMING_CALENDAR_ITEMS: TypedDocumentNode<
  { upcomingCalendarItems: UpcomingItem[] },
  { school?: string; days: number }
> = gql`
  query UpcomingCalendarItems($school: ID, $days: Int) {
    upcomingCalendarItems(school: $school, days: $days) {
      id
      kind
      title
      start
      end
      allDay
      location
      importance
      eventType
      examId
      examName
      subjects
      classes
    }
  }
`;
