/** The administrator's curriculum library operations: the full topic list, review, single adds and imports. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { CurriculumFilters, CurriculumTopic, TopicRow } from '../utils/curriculumLibrary';

export const CURRICULUM_TOPIC_FIELDS = gql`
  fragment CurriculumTopicFields on CurriculumTopic {
    id
    title
    objective
    status
    source
    classGrade
    classGradeName
    usageCount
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
    contributedBy {
      id
      firstName
      lastName
    }
  }
`;

export const GET_LIBRARY_TOPICS: TypedDocumentNode<
  { curriculumTopics: { items: CurriculumTopic[] | null } | null },
  { input: CurriculumFilters & { limit: number } }
> = gql`
  query GetCurriculumTopics($input: CurriculumTopicQueryInput!) {
    curriculumTopics(input: $input) {
      total
      page
      limit
      hasMore
      items {
        ...CurriculumTopicFields
      }
    }
  }
  ${CURRICULUM_TOPIC_FIELDS}
`;

export const APPROVE_CURRICULUM_TOPIC: TypedDocumentNode<
  { approveCurriculumTopic: CurriculumTopic | null },
  { id: string; approverId: string; approverModel: string }
> = gql`
  mutation ApproveCurriculumTopic($id: ID!, $approverId: ID!, $approverModel: String!) {
    approveCurriculumTopic(id: $id, approverId: $approverId, approverModel: $approverModel) {
      ...CurriculumTopicFields
    }
  }
  ${CURRICULUM_TOPIC_FIELDS}
`;

export const REJECT_CURRICULUM_TOPIC: TypedDocumentNode<
  { rejectCurriculumTopic: CurriculumTopic | null },
  { id: string }
> = gql`
  mutation RejectCurriculumTopic($id: ID!) {
    rejectCurriculumTopic(id: $id) {
      ...CurriculumTopicFields
    }
  }
  ${CURRICULUM_TOPIC_FIELDS}
`;

export const BULK_IMPORT_CURRICULUM_TOPICS: TypedDocumentNode<
  { bulkImportCurriculumTopics: CurriculumTopic[] | null },
  { input: { school: string; subject: string; classGrade: number; topics: TopicRow[] } }
> = gql`
  mutation BulkImportCurriculumTopics($input: BulkImportCurriculumTopicsInput!) {
    bulkImportCurriculumTopics(input: $input) {
      ...CurriculumTopicFields
    }
  }
  ${CURRICULUM_TOPIC_FIELDS}
`;

export const IMPORT_NATIONAL_CURRICULUM_TOPICS: TypedDocumentNode<
  { importNationalCurriculumTopics: CurriculumTopic[] | null },
  { input: { school: string; subject: string; classGrade: number; classLabel: string; subjectName: string } }
> = gql`
  mutation ImportNationalCurriculumTopics($input: ImportNationalCurriculumTopicsInput!) {
    importNationalCurriculumTopics(input: $input) {
      ...CurriculumTopicFields
    }
  }
  ${CURRICULUM_TOPIC_FIELDS}
`;

export const CREATE_LIBRARY_TOPIC: TypedDocumentNode<
  { createCurriculumTopic: CurriculumTopic | null },
  { input: { school: string; subject: string; classGrade: number; title: string; objective?: string } }
> = gql`
  mutation CreateCurriculumTopic($input: CreateCurriculumTopicInput!) {
    createCurriculumTopic(input: $input) {
      ...CurriculumTopicFields
    }
  }
  ${CURRICULUM_TOPIC_FIELDS}
`;
