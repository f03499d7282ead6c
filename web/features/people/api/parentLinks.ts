import { gql } from '@apollo/client';

export const GET_PARENTS = gql`
  query GetParents($search: String, $status: Parent_Status_Enum) {
    parents(search: $search, status: $status) {
      id
      name
      email
      phone
      status
      createdAt
    }
  }
`;

export const GET_PARENT_STUDENT_LINKS = gql`
  query GetParentStudentLinks($status: ParentStudentLink_Status_Enum) {
    parentStudentLinks(status: $status) {
      id
      relationship
      status
      verifiedAt
      rejectionReason
      createdAt
      parent {
        id
        name
        email
        phone
      }
      student {
        id
        firstName
        lastName
        studentId
      }
    }
  }
`;

export const CREATE_PARENT = gql`
  mutation CreateParent($input: CreateParentInput!) {
    createParent(input: $input) {
      id
      name
      email
      phone
    }
  }
`;

export const CREATE_PARENT_STUDENT_LINK = gql`
  mutation CreateParentStudentLink(
    $parentId: ID!
    $studentId: ID!
    $relationship: ParentStudentLink_Relationship_Enum
  ) {
    createParentStudentLink(parentId: $parentId, studentId: $studentId, relationship: $relationship) {
      id
      status
    }
  }
`;

export const VERIFY_PARENT_STUDENT_LINK = gql`
  mutation VerifyParentStudentLink($linkId: ID!) {
    verifyParentStudentLink(linkId: $linkId) {
      id
      status
    }
  }
`;

export const REJECT_PARENT_STUDENT_LINK = gql`
  mutation RejectParentStudentLink($linkId: ID!, $reason: String) {
    rejectParentStudentLink(linkId: $linkId, reason: $reason) {
      id
      status
      rejectionReason
    }
  }
`;
