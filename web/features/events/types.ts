/** What an event's owner is: model "Exam" (or "ExamType") marks an exam's own calendar entry. */
export interface EventRef {
  model?: string;
  id?: string;
}

/** An event of the school calendar as the screens read and write it (store `events`). */
export interface SchoolEvent {
  id: string;
  schoolId?: string | null;
  title: string;
  description?: string | null;
  category: string;
  type: string;
  /** The day at 00:00 UTC. An event without one is ignored everywhere. */
  startDate: string;
  endDate?: string | null;
  /** A date-time whose local clock time is the event's time. */
  startTime?: string | null;
  endTime?: string | null;
  location?: string | null;
  color?: string | null;
  importance?: string | null;
  image?: string | null;
  isRecurring?: boolean | number | null;
  audience?: string[] | null;
  termId?: string | null;
  term?: { id?: string; name?: string } | string | null;
  ref?: EventRef | null;
  isDirty?: boolean | number;
  _deleted?: boolean | number;
}

/** An announcement (store `announcements`); what the server alone keeps is never here. */
export interface Announcement {
  id: string;
  school?: string | { id: string } | null;
  schoolId?: string | null;
  title?: string | null;
  message: string;
  priority?: string | null;
  expiresAt?: string | null;
  isActive?: boolean | number | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  isDirty?: boolean | number;
  _deleted?: boolean | number;
}
