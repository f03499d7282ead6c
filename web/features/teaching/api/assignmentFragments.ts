/** The selections the assignment operations share: an assignment in full or in summary, its grade entries and submissions. */
import { gql } from '@apollo/client';

export const ASSIGNMENT_FIELDS = gql`
  fragment AssignmentFields on Assignment {
    id
    title
    assignmentType
    status
    description
    dueDate
    opensAt
    allowLateSubmissions
    allowResponses
    totalPoints
    isGraded
    createdAt
    updatedAt
    weekNumber
    submissionCount
    gradedCount
    averageScore
    submissionRate
    isOverdue
    subject {
      id
      name
    }
    classId
    teacher {
      id
      firstName
      lastName
    }
    term {
      id
      name
    }
    school {
      id
      name
    }
    resources {
      name
      url
      mimeType
      size
    }
    questions {
      id
      question
      questionType
      difficulty
      points
      answer
      explanation
      options {
        option
        image
      }
      image
      video
      section
      topic
    }
  }
`;

export const ASSIGNMENT_SUMMARY_FIELDS = gql`
  fragment AssignmentSummaryFields on Assignment {
    id
    title
    assignmentType
    status
    dueDate
    opensAt
    totalPoints
    isGraded
    updatedAt
    weekNumber
    submissionCount
    gradedCount
    averageScore
    isOverdue
    subject {
      id
      name
    }
    class {
      id
      section
      class {
        id
        name
        classNum
      }
    }
    teacher {
      id
      firstName
      lastName
    }
    term {
      id
      name
    }
  }
`;

const ENTRY_SELECTION = `
    id
    score
    maxScore
    percentage
    feedback
    gradedAt
    student {
      id
      firstName
      lastName
      studentId
      image
    }
    gradeId {
      id
    }
    gradedBy {
      id
      firstName
      lastName
    }
`;

export const GRADE_ENTRY_FIELDS = gql`
  fragment GradeEntryFields on AssignmentGradeEntry {
    ${ENTRY_SELECTION}
  }
`;

export const GRADE_ENTRIES_ITEM_FIELDS = gql`
  fragment GradeEntriesItemFields on AssignmentGradeEntriesItem {
    ${ENTRY_SELECTION}
  }
`;

export const SUBMISSION_FIELDS = gql`
  fragment SubmissionFields on AssignmentSubmissionsItem {
    id
    submittedAt
    isLate
    autoScore
    status
    teacherComment
    answers
    files {
      name
      url
      mimeType
      size
    }
    student {
      id
      firstName
      lastName
      studentId
    }
    gradeId {
      id
      percentage
    }
    comments {
      id
      body
      authorModel
      createdAt
    }
    createdAt
    updatedAt
  }
`;
