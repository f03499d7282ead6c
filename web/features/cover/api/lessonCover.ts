import { gql } from '@apollo/client';

export const LESSON_COVER_OPTIONS = gql`
  query LessonCoverOptions($periodAttendance: ID!) {
    lessonCoverOptions(periodAttendance: $periodAttendance) {
      id
      name
      teachesSubject
      lessonsToday
      coversThisWeek
      reasons
      overLimit
      limitReasons
    }
  }
`;

export const ASSIGN_LESSON_COVER = gql`
  mutation AssignLessonCover($periodAttendance: ID!, $teacher: ID!, $note: String) {
    assignLessonCover(periodAttendance: $periodAttendance, teacher: $teacher, note: $note) {
      id
      cover {
        teacherId
        teacherName
      }
    }
  }
`;

export const MY_TIMETABLE_RECOVERY_ACCESS = gql`
  query MyTimetableRecoveryAccess {
    myTimetableRecoveryAccess {
      canPlan
      canEditRules
    }
  }
`;

const COVER_RULES_FIELDS = `
  maxCoversPerDay
  maxCoversPerWeek
  minFreePeriods
  allowOtherSubjects
  updatedByName
`;

export const COVER_RULES = gql`
  query CoverRules {
    coverRules { ${COVER_RULES_FIELDS} }
  }
`;

export const UPDATE_COVER_RULES = gql`
  mutation UpdateCoverRules($input: CoverRulesInput!) {
    updateCoverRules(input: $input) { ${COVER_RULES_FIELDS} }
  }
`;

/** A candidate teacher for one lesson. */
export interface CoverOption {
  id: string;
  name: string;
  teachesSubject?: boolean | null;
  lessonsToday?: number | null;
  coversThisWeek?: number | null;
  reasons?: string[] | null;
  overLimit?: boolean | null;
  limitReasons?: string[] | null;
}

export interface CoverRules {
  maxCoversPerDay: number;
  maxCoversPerWeek: number;
  minFreePeriods: number;
  allowOtherSubjects: boolean;
  updatedByName?: string | null;
}
