/** The school server's writes of scholarships; the list itself comes from the local store. */
import { gql } from '@apollo/client';

export const AWARD_SCHOLARSHIP = gql`
  mutation AwardScholarship($input: CreateScholarshipInput!) {
    awardScholarship(input: $input) {
      id
      name
      type
      amount
      status
    }
  }
`;

export const UPDATE_SCHOLARSHIP = gql`
  mutation UpdateScholarship($input: UpdateScholarshipInput!) {
    updateScholarship(input: $input) {
      id
      name
      type
      amount
      status
    }
  }
`;

export const REVOKE_SCHOLARSHIP = gql`
  mutation RevokeScholarship($id: ID!, $reason: String) {
    revokeScholarship(id: $id, reason: $reason) {
      id
      status
      revokedAt
      revokedReason
    }
  }
`;
