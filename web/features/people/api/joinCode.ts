import { gql } from '@apollo/client';

export const MY_SCHOOL_JOIN_CODE = gql`
  query MySchoolJoinCode {
    mySchoolJoinCode
  }
`;

export const NEW_SCHOOL_JOIN_CODE = gql`
  mutation NewSchoolJoinCode {
    newSchoolJoinCode
  }
`;

export const TEACHING_STAFF_PENDING = gql`
  query GetTeachingStaffPending($input: TeacherQueryInput!) {
    getTeachingStaff(input: $input) {
      items {
        id
        firstName
        lastName
        email
        phone
        department
        status
        createdAt
      }
      total
    }
  }
`;

export const NON_TEACHING_STAFF_PENDING = gql`
  query GetNonTeachingStaffPending($input: NonTeachingStaffQueryInput!) {
    getNonTeachingStaff(input: $input) {
      items {
        id
        firstName
        lastName
        email
        phone
        role
        roleCategory
        status
        createdAt
      }
      total
    }
  }
`;

export const APPROVE_STAFF = gql`
  mutation ApproveStaff($id: ID!) {
    approveStaff(id: $id) {
      id
      status
    }
  }
`;

export const DISAPPROVE_STAFF = gql`
  mutation DisapproveStaff($id: ID!, $reason: String) {
    disapproveStaff(id: $id, reason: $reason) {
      id
      status
    }
  }
`;

export interface PendingStaff {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  email?: string | null;
  phone?: string | null;
  department?: string | null;
  role?: string | null;
  roleCategory?: string | null;
  status?: string | null;
  createdAt?: string | null;
}
