import { gql, type TypedDocumentNode } from '@apollo/client';
import type { ConstraintChange } from './classTimetable';
import type { TimetableDay } from '../utils/week';
import type { AvailabilityConflict, ReviewClass } from '../utils/timetableReview';

export interface ScheduleEntryChange {
  id: string;
  day: string;
  period: number;
  timeStart?: string | null;
  timeEnd?: string | null;
}

export type ReviewPerson = {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
};

/** A class timetable as the review list answers it. */
export interface ReviewItem {
  id: string;
  status?: string | null;
  syncStatus?: string | null;
  version?: number | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  school?: { id: string; name?: string | null } | null;
  basedOn?: { id?: string | null; category?: string | null; version?: number | null } | null;
  pendingConstraintChanges?: {
    hasChanges: boolean;
    enforced?: boolean | null;
    category?: string | null;
    constraint?: string | null;
    changes: ConstraintChange[];
  } | null;
  class?: (ReviewClass & { department?: string | null; classTeacher?: ReviewPerson | null }) | null;
  constraints?: TimetableDay[] | null;
  facilityBookingChanges?: Array<{
    id: string;
    facility?: { id: string; name?: string | null } | null;
    fixedBookings: ScheduleEntryChange[];
  }> | null;
  teacherScheduleChanges?: Array<{
    id: string;
    teacher?: ReviewPerson | null;
    fixedSchedules: ScheduleEntryChange[];
  }> | null;
}

export interface ReviewPage {
  items: ReviewItem[];
  total: number;
  hasMore: boolean;
  page: number;
  limit: number;
}

export interface SlotConflict {
  teacher?: string | null;
  day: string;
  period: number;
}

const ENTRY = `id day period timeStart timeEnd event type note`;

export const GET_TIMETABLES: TypedDocumentNode<{ timetables: ReviewPage }, { input: Record<string, unknown> }> = gql`
  query getTimetables($input: TimetableQueryInput!) {
    timetables(input: $input) {
      items {
        id
        status
        syncStatus
        version
        createdAt
        updatedAt
        school {
          id
          name
        }
        basedOn {
          id
          category
          version
        }
        pendingConstraintChanges {
          hasChanges
          enforced
          category
          constraint
          changes {
            day
            kind
            period
            previousPeriod
            lessonRemoved
            lesson
            message
          }
        }
        class {
          id
          section
          department
          class {
            name
            class
            status
          }
          classTeacher {
            id
            firstName
            lastName
            email
          }
        }
        constraints {
          day
          periods {
            number
            name
            timeStart
            timeEnd
            fixed
            locked
            events {
              event
              type
              note
              subject {
                id
                name
              }
              teacher {
                id
                firstName
                lastName
              }
              facility {
                id
                name
              }
            }
          }
        }
        facilityBookingChanges {
          id
          facility {
            id
            name
          }
          fixedBookings { ${ENTRY} }
        }
        teacherScheduleChanges {
          id
          teacher {
            id
            firstName
            lastName
          }
          fixedSchedules { ${ENTRY} }
        }
      }
      total
      hasMore
      page
      limit
    }
  }
`;

export const SET_TIMETABLE_STATUS: TypedDocumentNode<
  { setTimetableStatus: { timetable: ReviewItem; conflicts: SlotConflict[] } },
  { id: string; status: string }
> = gql`
  mutation SetTimetableStatus($id: ID!, $status: Timetable_Status_Enum!) {
    setTimetableStatus(id: $id, status: $status) {
      timetable {
        id
        status
        syncStatus
        version
        updatedAt
        class {
          id
          section
          class {
            name
            class
            status
          }
        }
      }
      conflicts {
        teacher
        day
        period
      }
    }
  }
`;

export const APPLY_CONSTRAINT_CHANGES: TypedDocumentNode<
  {
    applyTimetableConstraintChanges: {
      timetable: { id: string; status?: string | null; syncStatus?: string | null; version?: number | null };
      conflicts: SlotConflict[];
    };
  },
  { id: string }
> = gql`
  mutation ApplyTimetableConstraintChanges($id: ID!) {
    applyTimetableConstraintChanges(id: $id) {
      timetable {
        id
        status
        syncStatus
        version
      }
      conflicts {
        teacher
        day
        period
      }
    }
  }
`;

const SIDE_FIELDS = gql`
  fragment AvailabilityConflictSideFields on AvailabilityConflictSide {
    timeStart
    timeEnd
    sourceTimetable {
      id
      status
    }
    classSection {
      id
      section
      class {
        id
        name
      }
    }
    subject {
      id
      name
    }
    facility {
      id
      name
    }
  }
`;

export const GET_AVAILABILITY_CONFLICTS: TypedDocumentNode<
  { availabilityConflicts: AvailabilityConflict[] },
  Record<string, never>
> = gql`
  query GetAvailabilityConflicts {
    availabilityConflicts {
      id
      syncStatus
      teacher {
        id
        firstName
        lastName
      }
      conflictSlots {
        day
        period
        detectedAt
        existing {
          ...AvailabilityConflictSideFields
        }
        incoming {
          ...AvailabilityConflictSideFields
        }
      }
    }
  }
  ${SIDE_FIELDS}
`;

export interface ResolvedConflict {
  teacher: string;
  winningTimetableId: string;
  loserTimetableId: string;
}

export interface ResolveConflictInput {
  teacherId: string;
  day: string;
  period: number;
  winningTimetableId: string;
}

export const RESOLVE_AVAILABILITY_CONFLICT: TypedDocumentNode<
  { resolveTeacherAvailabilityConflict: ResolvedConflict },
  ResolveConflictInput
> = gql`
  mutation ResolveAvailabilityConflict($teacherId: ID!, $day: String!, $period: Int!, $winningTimetableId: ID!) {
    resolveTeacherAvailabilityConflict(
      teacherId: $teacherId
      day: $day
      period: $period
      winningTimetableId: $winningTimetableId
    ) {
      teacher
      winningTimetableId
      loserTimetableId
    }
  }
`;
