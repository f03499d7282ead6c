import { gql, type TypedDocumentNode } from '@apollo/client';
import type { CommitmentAnswer, FacilityOption, SlotRef, SubjectOption } from '../utils/classTimetable';
import type { TimetableDay } from '../utils/week';

export interface ConstraintChange {
  day: string;
  kind: string;
  period?: number | null;
  previousPeriod?: number | null;
  lessonRemoved?: boolean | null;
  lesson?: unknown;
  message: string;
}

export interface PendingConstraintChanges {
  hasChanges: boolean;
  enforced?: boolean | null;
  category?: string | null;
  changes: ConstraintChange[];
}

/** A class's timetable as the server answers it. */
export interface ClassTimetable {
  id: string;
  status?: string | null;
  syncStatus?: string | null;
  version?: number | null;
  updatedAt?: string | null;
  class?: { id: string; section?: string | null; class?: { id?: string | null; name?: string | null } | null } | null;
  basedOn?: { id?: string | null } | null;
  pendingConstraintChanges?: PendingConstraintChanges | null;
  constraints: TimetableDay[];
}

const TIMETABLE_FIELDS = gql`
  fragment TimetableFields on Timetable {
    id
    status
    syncStatus
    version
    updatedAt
    class {
      id
      section
      class {
        id
        name
      }
    }
    basedOn {
      id
    }
    pendingConstraintChanges {
      hasChanges
      enforced
      category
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
  }
`;

export const GET_CLASS_TIMETABLE: TypedDocumentNode<
  { classSectionTimetable: ClassTimetable | null },
  { classSection: string }
> = gql`
  query GetClassTimetable($classSection: ID!) {
    classSectionTimetable(classSection: $classSection) {
      ...TimetableFields
    }
  }
  ${TIMETABLE_FIELDS}
`;

export const GET_OR_CREATE_CLASS_TIMETABLE: TypedDocumentNode<
  { getOrCreateClassTimetable: ClassTimetable },
  { input: { classSection: string } }
> = gql`
  mutation GetOrCreateClassTimetable($input: GetOrCreateClassTimetableInput!) {
    getOrCreateClassTimetable(input: $input) {
      ...TimetableFields
    }
  }
  ${TIMETABLE_FIELDS}
`;

export const GET_CLASS_TIMETABLE_SUBJECT_OPTIONS: TypedDocumentNode<
  { classTimetableSubjectOptions: SubjectOption[] },
  { classSection: string }
> = gql`
  query GetClassTimetableSubjectOptions($classSection: ID!) {
    classTimetableSubjectOptions(classSection: $classSection) {
      id
      name
      category
      teachers {
        id
        firstName
        lastName
        restricted
        windows {
          day
          start
          end
        }
      }
    }
  }
`;

export const GET_CLASS_TIMETABLE_FACILITY_OPTIONS: TypedDocumentNode<
  { classTimetableFacilityOptions: FacilityOption[] },
  { classSection: string; excludeTimetableId?: string | null }
> = gql`
  query GetClassTimetableFacilityOptions($classSection: ID!, $excludeTimetableId: ID) {
    classTimetableFacilityOptions(classSection: $classSection, excludeTimetableId: $excludeTimetableId) {
      id
      name
      location
      capacity
      restricted
      windows {
        day
        start
        end
      }
      bookings {
        day
        period
        start
        end
        classLabel
      }
    }
  }
`;

export const GET_TEACHER_COMMITMENTS: TypedDocumentNode<
  { teacherCommitments: CommitmentAnswer[] },
  { teacherIds: string[]; excludeTimetableId?: string | null }
> = gql`
  query GetTeacherCommitments($teacherIds: [ID!]!, $excludeTimetableId: ID) {
    teacherCommitments(teacherIds: $teacherIds, excludeTimetableId: $excludeTimetableId) {
      teacher
      day
      period
      classSection {
        id
        section
      }
      subject {
        id
        name
      }
    }
  }
`;

export const SAVE_CLASS_TIMETABLE: TypedDocumentNode<
  { saveClassTimetable: ClassTimetable },
  { input: { id: string; constraints: unknown } }
> = gql`
  mutation SaveClassTimetable($input: SaveClassTimetableInput!) {
    saveClassTimetable(input: $input) {
      ...TimetableFields
    }
  }
  ${TIMETABLE_FIELDS}
`;

export const SUBMIT_CLASS_TIMETABLE: TypedDocumentNode<{ submitClassTimetable: ClassTimetable }, { id: string }> = gql`
  mutation SubmitClassTimetable($id: ID!) {
    submitClassTimetable(id: $id) {
      ...TimetableFields
    }
  }
  ${TIMETABLE_FIELDS}
`;

export const APPLY_TIMETABLE_CONSTRAINT_CHANGES: TypedDocumentNode<
  {
    applyTimetableConstraintChanges: {
      timetable: ClassTimetable;
      conflicts: Array<SlotRef & { teacher?: string | null }>;
    };
  },
  { id: string }
> = gql`
  mutation ApplyTimetableConstraintChanges($id: ID!) {
    applyTimetableConstraintChanges(id: $id) {
      timetable {
        ...TimetableFields
      }
      conflicts {
        teacher
        day
        period
      }
    }
  }
  ${TIMETABLE_FIELDS}
`;
