/** Students' use of the student app, as the school server counts it. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export type ClassEngagement = {
  classSectionId: string;
  name: string;
  students: number;
  activeThisWeek: number;
  averageXp: number;
};

export type DisengagedStudent = {
  studentId: string;
  name: string;
  className: string;
  /** Null when the student never used the app. */
  lastActiveDay: string | null;
  daysInactive: number | null;
  level: number;
  lostStreak: boolean;
};

export interface EngagementOverviewData {
  day: string;
  totalStudents: number;
  activeThisWeek: number;
  classes: ClassEngagement[];
  disengaged: DisengagedStudent[];
  disengagedCount: number;
}

export const GET_ENGAGEMENT_OVERVIEW: TypedDocumentNode<
  { engagementOverview: EngagementOverviewData },
  { schoolId: string; classSectionId: string | null }
> = gql`
  query GetEngagementOverview($schoolId: ID!, $classSectionId: ID) {
    engagementOverview(schoolId: $schoolId, classSectionId: $classSectionId) {
      day
      totalStudents
      activeThisWeek
      classes {
        classSectionId
        name
        students
        activeThisWeek
        averageXp
      }
      disengaged {
        studentId
        name
        className
        lastActiveDay
        daysInactive
        level
        lostStreak
      }
      disengagedCount
    }
  }
`;

/** Each student's last day in the app; the risk scoring reads it. */
export const GET_STUDENT_LAST_ACTIVE: TypedDocumentNode<
  { studentLastActive: Array<{ studentId: string; lastActiveDay: string | null }> },
  { schoolId: string }
> = gql`
  query GetStudentLastActive($schoolId: ID!) {
    studentLastActive(schoolId: $schoolId) {
      studentId
      lastActiveDay
    }
  }
`;
