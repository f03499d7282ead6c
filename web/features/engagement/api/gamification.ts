/** The school's student points settings: read and saved whole. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { GamificationSettingsInput, GamificationSettingsRecord } from '../utils/pointSettings';

const FIELDS = gql`
  fragment GamificationSettingsFields on GamificationSettings {
    enabled
    attendancePointsEnabled
    leaderboardEnabled
    allowDisplayNames
    shopEnabled
    stakesEnabled
    shareFlashcards
    shareRevisionQuestions
    disciplinaryHousePointsEnabled
    rules {
      rule
      points
      defaultPoints
      dailyCap
      defaultDailyCap
    }
    updatedAt
  }
`;

export const GET_GAMIFICATION_SETTINGS: TypedDocumentNode<
  { gamificationSettings: GamificationSettingsRecord },
  { schoolId: string }
> = gql`
  query GetGamificationSettings($schoolId: ID!) {
    gamificationSettings(schoolId: $schoolId) {
      ...GamificationSettingsFields
    }
  }
  ${FIELDS}
`;

export const UPDATE_GAMIFICATION_SETTINGS: TypedDocumentNode<
  { updateGamificationSettings: GamificationSettingsRecord },
  { schoolId: string; input: GamificationSettingsInput }
> = gql`
  mutation UpdateGamificationSettings($schoolId: ID!, $input: GamificationSettingsInput!) {
    updateGamificationSettings(schoolId: $schoolId, input: $input) {
      ...GamificationSettingsFields
    }
  }
  ${FIELDS}
`;
