import { gql } from '@apollo/client';

export const STUDENT_ROWS = gql`
  query StudentRows($input: StudentQueryInput!) {
    students(input: $input) {
      items {
        id
        studentId
        firstName
        lastName
        email
        phone
        sex
        house
        isActive
        isExternalCandidate
        class {
          id
          section
          class {
            id
            name
          }
        }
      }
      total
    }
  }
`;

export const CLASS_SECTION_OPTIONS = gql`
  query ClassSectionOptions($input: ClassSectionQueryInput!) {
    classSections(input: $input) {
      items {
        id
        section
        class {
          id
          name
          status
        }
      }
    }
  }
`;

/** The answer carries the new student's one-time first password, shown once to whoever added them. */
export const CREATE_STUDENT_RECORD = gql`
  mutation CreateStudentRecord($input: CreateStudentInput!) {
    createStudent(input: $input) {
      id
      firstPassword
    }
  }
`;

export const UPDATE_STUDENT_RECORD = gql`
  mutation UpdateStudentRecord($input: UpdateStudentInput!) {
    updateStudent(input: $input) {
      id
    }
  }
`;
