import { gql, type TypedDocumentNode } from '@apollo/client';
import type { CassScorePolicy } from '@qen/contract';

/** The school's current rule for CASS scores a student didn't get. */
export const CASS_SCORE_RULES: TypedDocumentNode<{ cassScoreRules: CassScorePolicy | null }, { school: string }> = gql`
  query CassScoreRules($school: ID!) {
    cassScoreRules(school: $school) {
      missing
      absent
      excused
      publishWhenMissing
    }
  }
`;

/** Sets the school's rule; `input` carries exactly the four policy fields. */
export const UPDATE_CASS_SCORE_RULES: TypedDocumentNode<
  { updateCassScoreRules: CassScorePolicy | null },
  { input: CassScorePolicy }
> = gql`
  mutation UpdateCassScoreRules($input: CassScoreRulesInput!) {
    updateCassScoreRules(input: $input) {
      missing
      absent
      excused
      publishWhenMissing
    }
  }
`;
