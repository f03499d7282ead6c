/** The school's risk weights on the server. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface RiskWeightsRecord {
  id: string;
  school: string;
  attendanceWeight: number;
  gradeWeight: number;
  disciplinaryWeight: number;
  engagementWeight: number | null;
  updatedAt: string | null;
  updatedBy: string | null;
}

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

export const GET_RISK_WEIGHTS: TypedDocumentNode<{ riskWeights: RiskWeightsRecord | null }, { schoolId: string }> = gql`
  query GetRiskWeights($schoolId: ID!) {
    riskWeights(schoolId: $schoolId) {
      ${FIELDS}
    }
  }
`;

export interface RiskWeightsInput {
  attendanceWeight: number;
  gradeWeight: number;
  disciplinaryWeight: number;
  engagementWeight?: number;
}

export const UPDATE_RISK_WEIGHTS: TypedDocumentNode<
  { updateRiskWeights: RiskWeightsRecord | null },
  RiskWeightsInput & { schoolId: string }
> = gql`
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
