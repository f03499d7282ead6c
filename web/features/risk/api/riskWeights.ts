/** The school's risk weights on the server. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  GetRiskWeightsQuery,
  GetRiskWeightsQueryVariables,
  UpdateRiskWeightsMutation,
  UpdateRiskWeightsMutationVariables,
} from './riskWeights.generated';

export type RiskWeightsRecord = GetRiskWeightsQuery['riskWeights'];

const FIELDS = `
  id
  school
  attendanceWeight
  gradeWeight
  disciplinaryWeight
  engagementWeight
  updatedAt
  updatedBy
`;

export const GET_RISK_WEIGHTS: TypedDocumentNode<GetRiskWeightsQuery, GetRiskWeightsQueryVariables> = gql`
  query GetRiskWeights($schoolId: ID!) {
    riskWeights(schoolId: $schoolId) {
      ${FIELDS}
    }
  }
`;

/** The weights a user sets: the school comes from the screen. */
export type RiskWeightsInput = Omit<UpdateRiskWeightsMutationVariables, 'schoolId'>;

export const UPDATE_RISK_WEIGHTS: TypedDocumentNode<UpdateRiskWeightsMutation, UpdateRiskWeightsMutationVariables> =
  gql`
  mutation UpdateRiskWeights(
    $schoolId: ID!
    $attendanceWeight: Float!
    $gradeWeight: Float!
    $disciplinaryWeight: Float!
    $engagementWeight: Float
  ) {
    updateRiskWeights(
      schoolId: $schoolId
      attendanceWeight: $attendanceWeight
      gradeWeight: $gradeWeight
      disciplinaryWeight: $disciplinaryWeight
      engagementWeight: $engagementWeight
    ) {
      ${FIELDS}
    }
  }
`;
