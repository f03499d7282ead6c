import { gql } from '@apollo/client';
import type { PolicyCategory, PolicyRecord } from '../utils/policies';

const POLICY_FIELDS = gql`
  fragment PolicyFields on Policy {
    id
    school
    category
    title
    contentType
    bodyHtml
    pdfUrl
    pdfFileName
    isPublished
    order
    createdBy
    createdAt
    updatedAt
  }
`;

export const CREATE_POLICY = gql`
  mutation CreatePolicy($input: CreatePolicyInput!) {
    createPolicy(input: $input) {
      ...PolicyFields
    }
  }
  ${POLICY_FIELDS}
`;

export const UPDATE_POLICY = gql`
  mutation UpdatePolicy($input: UpdatePolicyInput!) {
    updatePolicy(input: $input) {
      ...PolicyFields
    }
  }
  ${POLICY_FIELDS}
`;

export const DELETE_POLICY = gql`
  mutation DeletePolicy($id: ID!) {
    deletePolicy(id: $id) {
      success
      message
      id
    }
  }
`;

export interface PolicyAnswers {
  createPolicy?: PolicyRecord;
  updatePolicy?: PolicyRecord;
}

export const POLICY_CATEGORIES = gql`
  query PolicyCategories($includeHidden: Boolean) {
    policyCategories(includeHidden: $includeHidden) {
      name
      isVisible
      order
    }
  }
`;

export const ADD_POLICY_CATEGORY = gql`
  mutation AddPolicyCategory($input: AddPolicyCategoryInput!) {
    addPolicyCategory(input: $input) {
      name
      isVisible
      order
    }
  }
`;

export const RENAME_POLICY_CATEGORY = gql`
  mutation RenamePolicyCategory($input: RenamePolicyCategoryInput!) {
    renamePolicyCategory(input: $input) {
      name
      isVisible
      order
    }
  }
`;

export const SET_POLICY_CATEGORY_VISIBILITY = gql`
  mutation SetPolicyCategoryVisibility($name: String!, $isVisible: Boolean!) {
    setPolicyCategoryVisibility(name: $name, isVisible: $isVisible) {
      name
      isVisible
      order
    }
  }
`;

export const REORDER_POLICY_CATEGORIES = gql`
  mutation ReorderPolicyCategories($input: ReorderPolicyCategoriesInput!) {
    reorderPolicyCategories(input: $input) {
      name
      isVisible
      order
    }
  }
`;

export type CategoryList = PolicyCategory[];
