/** The badge setup: built-in badges, the school's own, and the awards they give. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface BuiltInBadge {
  key: string;
  title: string;
  description: string;
  icon: string;
  award: string | null;
}

export interface SchoolBadge {
  id: string;
  title: string;
  description: string;
  icon: string;
  metric: string;
  target: number;
  award: string | null;
}

export interface BadgeSetup {
  builtIn: BuiltInBadge[];
  schoolBadges: SchoolBadge[];
  metrics: Array<{ key: string; label: string }>;
  icons: string[];
}

export interface SchoolBadgeInput {
  title: string;
  description: string;
  icon: string;
  metric: string;
  target: number;
  award: string | null;
}

const BADGE_SETUP_FIELDS = gql`
  fragment BadgeSetupFields on BadgeSetup {
    builtIn {
      key
      title
      description
      icon
      award
    }
    schoolBadges {
      id
      title
      description
      icon
      metric
      target
      award
    }
    metrics {
      key
      label
    }
    icons
  }
`;

export const GET_BADGE_SETUP: TypedDocumentNode<{ badgeSetup: BadgeSetup }, { schoolId: string }> = gql`
  query GetBadgeSetup($schoolId: ID!) {
    badgeSetup(schoolId: $schoolId) {
      ...BadgeSetupFields
    }
  }
  ${BADGE_SETUP_FIELDS}
`;

/** The school's active awards for students, as the badges may give them. */
export const GET_STUDENT_AWARDS_FOR_BADGES: TypedDocumentNode<
  { awards: { items: Array<{ id: string; title: string }> } },
  { input: { school: string; applicableTo: 'STUDENT'; isActive: true; limit: number } }
> = gql`
  query GetStudentAwardsForBadges($input: AwardQueryInput!) {
    awards(input: $input) {
      items {
        id
        title
      }
    }
  }
`;

export const CREATE_SCHOOL_BADGE: TypedDocumentNode<
  { createSchoolBadge: { id: string } },
  { schoolId: string; input: SchoolBadgeInput }
> = gql`
  mutation CreateSchoolBadge($schoolId: ID!, $input: SchoolBadgeInput!) {
    createSchoolBadge(schoolId: $schoolId, input: $input) {
      id
    }
  }
`;

export const UPDATE_SCHOOL_BADGE: TypedDocumentNode<
  { updateSchoolBadge: { id: string } },
  { schoolId: string; id: string; input: SchoolBadgeInput }
> = gql`
  mutation UpdateSchoolBadge($schoolId: ID!, $id: ID!, $input: SchoolBadgeInput!) {
    updateSchoolBadge(schoolId: $schoolId, id: $id, input: $input) {
      id
    }
  }
`;

export const DELETE_SCHOOL_BADGE: TypedDocumentNode<{ deleteSchoolBadge: boolean }, { schoolId: string; id: string }> =
  gql`
    mutation DeleteSchoolBadge($schoolId: ID!, $id: ID!) {
      deleteSchoolBadge(schoolId: $schoolId, id: $id)
    }
  `;

export const SET_BADGE_AWARD: TypedDocumentNode<
  { setBadgeAward: BadgeSetup },
  { schoolId: string; badgeKey: string; awardId: string | null }
> = gql`
  mutation SetBadgeAward($schoolId: ID!, $badgeKey: String!, $awardId: ID) {
    setBadgeAward(schoolId: $schoolId, badgeKey: $badgeKey, awardId: $awardId) {
      ...BadgeSetupFields
    }
  }
  ${BADGE_SETUP_FIELDS}
`;
