/** The scheme-of-work operations of the teacher's screen: schemes, weeks, locks, topics and the two live feeds. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { SchemeOfWork, SchemeWeek, WeekTopicObject } from '../utils/schemeOfWork';

export const SCHEME_OF_WORK_FIELDS = gql`
  fragment SchemeOfWorkFields on SchemeOfWork {
    id
    classGrade
    classGradeName
    displayName
    totalWeeks
    status
    publishedToCalendar
    completedWeeks
    openConflictCount
    allSignedOff
    approvedBy
    approvedAt
    createdAt
    updatedAt
    school {
      id
      name
    }
    subject {
      id
      name
    }
    term {
      id
      name
    }
    coAuthors {
      id
      signedOff
      signedOffAt
      teacher {
        id
        firstName
        lastName
      }
    }
    revisionNotes {
      id
      week
      comment
      requestedBy
      requestedAt
      resolved
    }
    policy {
      sharedAssignments
      sharedLessonNotes
    }
  }
`;

export const SCHEME_OF_WORK_WEEK_FIELDS = gql`
  fragment SchemeOfWorkWeekFields on SchemeOfWorkWeek {
    id
    weekNumber
    topics {
      strand
      topic {
        id
        title
        objective
        status
      }
    }
    topic {
      id
      title
      objective
      status
    }
    objective
    activities
    resources
    status
    syncStatus
    lockedBy {
      id
      firstName
      lastName
    }
    lockedAt
    lastEditedBy {
      id
      firstName
      lastName
    }
    lastEditedAt
    version
    createdAt
    updatedAt
    conflictVersions {
      objective
      activities
      resources
      status
      editedAt
      baseVersion
      topic {
        id
        title
      }
      topics {
        strand
        topic {
          id
          title
        }
      }
      editedBy {
        id
        firstName
        lastName
      }
    }
  }
`;

const CURRICULUM_TOPIC_SUMMARY_FIELDS = gql`
  fragment CurriculumTopicSummaryFields on CurriculumTopic {
    id
    title
    objective
    status
    source
    classGrade
    classGradeName
    subject {
      id
      name
    }
  }
`;

export const GET_OR_CREATE_SCHEME_OF_WORK: TypedDocumentNode<
  { getOrCreateSchemeOfWork: SchemeOfWork | null },
  { input: { subject: string; classGrade: number; term: string } }
> = gql`
  mutation GetOrCreateSchemeOfWork($input: GetOrCreateSchemeOfWorkInput!) {
    getOrCreateSchemeOfWork(input: $input) {
      ...SchemeOfWorkFields
    }
  }
  ${SCHEME_OF_WORK_FIELDS}
`;

export const GET_SCHEME_OF_WORK: TypedDocumentNode<{ schemeOfWork: SchemeOfWork | null }, { id: string }> = gql`
  query GetSchemeOfWork($id: ID!) {
    schemeOfWork(id: $id) {
      ...SchemeOfWorkFields
    }
  }
  ${SCHEME_OF_WORK_FIELDS}
`;

export const SIGN_OFF_SCHEME_OF_WORK: TypedDocumentNode<
  { signOffSchemeOfWork: SchemeOfWork | null },
  { id: string; teacherId: string }
> = gql`
  mutation SignOffSchemeOfWork($id: ID!, $teacherId: ID!) {
    signOffSchemeOfWork(id: $id, teacherId: $teacherId) {
      ...SchemeOfWorkFields
    }
  }
  ${SCHEME_OF_WORK_FIELDS}
`;

export const UPDATE_SCHEME_OF_WORK_WEEK: TypedDocumentNode<
  { updateSchemeOfWorkWeek: SchemeWeek | null },
  { input: Record<string, unknown> }
> = gql`
  mutation UpdateSchemeOfWorkWeek($input: UpdateSchemeOfWorkWeekInput!) {
    updateSchemeOfWorkWeek(input: $input) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;

export const ACQUIRE_WEEK_LOCK: TypedDocumentNode<{ acquireWeekLock: SchemeWeek | null }, { id: string }> = gql`
  mutation AcquireWeekLock($id: ID!) {
    acquireWeekLock(id: $id) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;

export const RELEASE_WEEK_LOCK: TypedDocumentNode<{ releaseWeekLock: SchemeWeek | null }, { id: string }> = gql`
  mutation ReleaseWeekLock($id: ID!) {
    releaseWeekLock(id: $id) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;

export const APPLY_NATIONAL_CURRICULUM_TEMPLATE: TypedDocumentNode<
  { applyNationalCurriculumTemplate: SchemeWeek[] | null },
  { schemeOfWorkId: string }
> = gql`
  mutation ApplyNationalCurriculumTemplate($schemeOfWorkId: ID!) {
    applyNationalCurriculumTemplate(schemeOfWorkId: $schemeOfWorkId) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;

export const GET_CURRICULUM_TOPICS: TypedDocumentNode<
  { curriculumTopics: { items: WeekTopicObject[] } | null },
  { input: { subject: string; classGrade: number; search?: string; limit: number } }
> = gql`
  query GetCurriculumTopics($input: CurriculumTopicQueryInput!) {
    curriculumTopics(input: $input) {
      total
      page
      limit
      hasMore
      items {
        ...CurriculumTopicSummaryFields
      }
    }
  }
  ${CURRICULUM_TOPIC_SUMMARY_FIELDS}
`;

export const ON_SCHEME_OF_WORK_UPDATED: TypedDocumentNode<
  { schemeOfWorkUpdated: SchemeOfWork | null },
  { schemeOfWorkId: string }
> = gql`
  subscription OnSchemeOfWorkUpdated($schemeOfWorkId: ID!) {
    schemeOfWorkUpdated(schemeOfWorkId: $schemeOfWorkId) {
      ...SchemeOfWorkFields
    }
  }
  ${SCHEME_OF_WORK_FIELDS}
`;

export const ON_SCHEME_OF_WORK_WEEK_UPDATED: TypedDocumentNode<
  { schemeOfWorkWeekUpdated: SchemeWeek | null },
  { schemeOfWorkId: string }
> = gql`
  subscription OnSchemeOfWorkWeekUpdated($schemeOfWorkId: ID!) {
    schemeOfWorkWeekUpdated(schemeOfWorkId: $schemeOfWorkId) {
      ...SchemeOfWorkWeekFields
    }
  }
  ${SCHEME_OF_WORK_WEEK_FIELDS}
`;
