/** The learning-content operations: the lists, the module picker's options, changes and review. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  ContentListFilter,
  LearningContent,
  LearningContentInput,
  LearningSubject,
  ModuleItem,
} from '../utils/learningContent';

export const LEARNING_CONTENT_ADMIN_FIELDS = gql`
  fragment LearningContentAdminFields on LearningContent {
    id
    type
    title
    author
    category
    body
    mediaUrl
    bookAssetUrl
    duration
    pages
    ageRangeMin
    ageRangeMax
    classLevels
    readingLevel
    tags
    isPublished
    viewCount
    likeCount
    averageRating
    createdAt
    authorName
    isMine
    gradeFrom
    gradeTo
    itemCount
    items {
      id
      type
      title
      isPublished
    }
    reviewStatus
    reviewNote
    submittedAt
  }
`;

export interface ContentPage<T> {
  items: T[] | null;
  nextCursor?: string | null;
  hasMore?: boolean | null;
}

export const MY_LEARNING_CONTENT: TypedDocumentNode<
  { myLearningContent: ContentPage<LearningContent> | null },
  { cursor?: string | null; limit: number; filter: ContentListFilter; search?: string }
> = gql`
  query MyLearningContent($cursor: String, $limit: Int, $filter: LearningContentListFilter, $search: String) {
    myLearningContent(cursor: $cursor, limit: $limit, filter: $filter, search: $search) {
      items {
        ...LearningContentAdminFields
      }
      nextCursor
      hasMore
    }
  }
  ${LEARNING_CONTENT_ADMIN_FIELDS}
`;

export const LEARNING_MODULE_ITEM_OPTIONS: TypedDocumentNode<
  { myLearningContent: ContentPage<ModuleItem> | null },
  { search?: string }
> = gql`
  query LearningModuleItemOptions($search: String) {
    myLearningContent(filter: MODULE_ITEMS, limit: 20, search: $search) {
      items {
        id
        type
        title
        isPublished
      }
    }
  }
`;

export const CREATE_LEARNING_CONTENT: TypedDocumentNode<
  { createLearningContent: LearningContent | null },
  { input: LearningContentInput }
> = gql`
  mutation CreateLearningContent($input: LearningContentInput!) {
    createLearningContent(input: $input) {
      ...LearningContentAdminFields
    }
  }
  ${LEARNING_CONTENT_ADMIN_FIELDS}
`;

export const UPDATE_LEARNING_CONTENT: TypedDocumentNode<
  { updateLearningContent: LearningContent | null },
  { id: string; input: LearningContentInput }
> = gql`
  mutation UpdateLearningContent($id: ID!, $input: LearningContentInput!) {
    updateLearningContent(id: $id, input: $input) {
      ...LearningContentAdminFields
    }
  }
  ${LEARNING_CONTENT_ADMIN_FIELDS}
`;

export const DELETE_LEARNING_CONTENT: TypedDocumentNode<
  { deleteLearningContent: { success: boolean; message?: string | null } | null },
  { id: string }
> = gql`
  mutation DeleteLearningContent($id: ID!) {
    deleteLearningContent(id: $id) {
      success
      message
    }
  }
`;

export const SET_LEARNING_CONTENT_PUBLISHED: TypedDocumentNode<
  { setLearningContentPublished: { id: string; isPublished: boolean; reviewStatus?: string | null } | null },
  { id: string; isPublished: boolean }
> = gql`
  mutation SetLearningContentPublished($id: ID!, $isPublished: Boolean!) {
    setLearningContentPublished(id: $id, isPublished: $isPublished) {
      id
      isPublished
      reviewStatus
    }
  }
`;

export const LEARNING_SUBJECTS: TypedDocumentNode<{ learningSubjects: LearningSubject[] | null }, object> = gql`
  query LearningSubjects {
    learningSubjects {
      key
      label
    }
  }
`;

type ReviewAnswer = { id: string; reviewStatus?: string | null; reviewNote?: string | null };

export const SUBMIT_LEARNING_CONTENT: TypedDocumentNode<
  { submitLearningContent: ReviewAnswer | null },
  { id: string }
> = gql`
  mutation SubmitLearningContent($id: ID!) {
    submitLearningContent(id: $id) {
      id
      reviewStatus
      reviewNote
    }
  }
`;

export const REJECT_LEARNING_CONTENT: TypedDocumentNode<
  { rejectLearningContent: ReviewAnswer | null },
  { id: string; note: string }
> = gql`
  mutation RejectLearningContent($id: ID!, $note: String!) {
    rejectLearningContent(id: $id, note: $note) {
      id
      reviewStatus
      reviewNote
    }
  }
`;
