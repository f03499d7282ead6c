import { gql, type TypedDocumentNode } from '@apollo/client';
import type { CassFillAnswer, CassSaveEntry, ClassCassGrades } from '../utils/cassGrid';

/** The class level, subject and term a sheet shows; `class` is the class level's number. */
export interface ClassCassGradesInput {
  school: string;
  class: number;
  subject: string;
  term: string;
}

/** One class level's students and CASS grades, with what locks them. */
export const CLASS_CASS_GRADES: TypedDocumentNode<
  { classCassGrades: ClassCassGrades | null },
  { input: ClassCassGradesInput }
> = gql`
  query classCassGrades($input: ClassCassGradesQueryInput!) {
    classCassGrades(input: $input) {
      students {
        id
        firstName
        lastName
        studentId
      }
      grades {
        id
        student {
          id
        }
        subject {
          id
        }
        term {
          id
        }
        cass {
          id
          name
          percentage
        }
        percentage
        cassStatus
        comment
        fromAssessment
        terminalReport {
          id
        }
        createdAt
        updatedAt
      }
      isCurrentTerm
      publishedStudentIds
    }
  }
`;

/** Keeps the changed scores, all of them or none. */
export const SAVE_CASS_GRADES: TypedDocumentNode<
  { saveCassGrades: Array<{ id: string }> | null },
  { input: { entries: CassSaveEntry[] } }
> = gql`
  mutation saveCassGrades($input: SaveCassGradesInput!) {
    saveCassGrades(input: $input) {
      id
      student {
        id
      }
      subject {
        id
      }
      term {
        id
      }
      cass {
        id
        name
        percentage
      }
      percentage
      comment
      terminalReport {
        id
      }
      createdAt
      updatedAt
    }
  }
`;

/** The school, subject, class level and term a fill draws its assignments from. */
export interface CassAssignmentScope {
  school: string;
  subject: string;
  classLevel: number;
  term: string;
}

export interface CassAssignmentChoice {
  id: string;
  title: string | null;
  dueDate: string | null;
  className: string | null;
  gradedCount: number;
}

export const CASS_ASSIGNMENT_CHOICES: TypedDocumentNode<
  { cassAssignmentChoices: CassAssignmentChoice[] },
  { input: CassAssignmentScope }
> = gql`
  query CassAssignmentChoices($input: CassAssignmentScopeInput!) {
    cassAssignmentChoices(input: $input) {
      id
      title
      dueDate
      className
      gradedCount
    }
  }
`;

export type CassFromAssignmentsInput = CassAssignmentScope & {
  missingAsZero: boolean;
  assignments?: string[];
  from?: string;
  to?: string;
};

export const CASS_FROM_ASSIGNMENTS: TypedDocumentNode<
  { cassFromAssignments: CassFillAnswer | null },
  { input: CassFromAssignmentsInput }
> = gql`
  query CassFromAssignments($input: CassFromAssignmentsInput!) {
    cassFromAssignments(input: $input) {
      proposals {
        student
        percentage
        graded
        counted
      }
      assignmentCount
      skippedStudents
    }
  }
`;
