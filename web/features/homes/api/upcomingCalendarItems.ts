import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  UpcomingCalendarItemsQuery,
  UpcomingCalendarItemsQueryVariables,
} from './upcomingCalendarItems.generated';

/** One element of the school calendar's next days: an exam paper (kind EXAM) or an event. */
export type UpcomingItem = UpcomingCalendarItemsQuery['upcomingCalendarItems'][number];

export const UPCOMING_DAYS = 14;
export const UPCOMING_POLL_MS = 600_000;

export const UPCOMING_CALENDAR_ITEMS: TypedDocumentNode<
  UpcomingCalendarItemsQuery,
  UpcomingCalendarItemsQueryVariables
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
