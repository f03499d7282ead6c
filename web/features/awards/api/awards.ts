import { gql } from '@apollo/client';

const AWARD_FIELDS = gql`
  fragment AwardFields on Award {
    id
    title
    description
    category
    applicableTo
    auto
    isActive
    isCustom
    criteria {
      basedOn
      score
      subject {
        id
        name
      }
    }
    createdAt
    updatedAt
  }
`;

export const CREATE_AWARD = gql`
  mutation CreateAward($input: CreateAwardInput!) {
    createAward(input: $input) {
      ...AwardFields
    }
  }
  ${AWARD_FIELDS}
`;

export const UPDATE_AWARD = gql`
  mutation UpdateAward($input: UpdateAwardInput!) {
    updateAward(input: $input) {
      ...AwardFields
    }
  }
  ${AWARD_FIELDS}
`;

export const DELETE_AWARD = gql`
  mutation DeleteAward($id: ID!) {
    deleteAward(id: $id) {
      success
      message
      id
    }
  }
`;

export const CREATE_AWARD_ASSIGNMENT = gql`
  mutation CreateAwardAssignment($input: CreateAwardAssignmentInput!) {
    createAwardAssignment(input: $input) {
      id
      award {
        id
      }
      awardee
      school {
        id
      }
      session {
        id
      }
      term {
        id
      }
      createdAt
      updatedAt
    }
  }
`;

export const DELETE_AWARD_ASSIGNMENT = gql`
  mutation DeleteAwardAssignment($id: ID!) {
    deleteAwardAssignment(id: $id) {
      success
      message
      id
    }
  }
`;

const VOTE_SESSION_FIELDS = gql`
  fragment VoteSessionFields on VoteSession {
    id
    title
    description
    status
    decidedBy
    initiatedBy
    remarks
    applicableTo
    duration {
      start
      end
    }
    voteSessionModel
    nominees {
      id
      nominee
      isSelected
      isDisqualified
      voteCount
    }
    school {
      id
    }
    session {
      id
    }
    term {
      id
    }
    createdAt
    updatedAt
  }
`;

export const CREATE_VOTE_SESSION = gql`
  mutation CreateVoteSession($input: CreateVoteSessionInput!) {
    createVoteSession(input: $input) {
      ...VoteSessionFields
    }
  }
  ${VOTE_SESSION_FIELDS}
`;

export interface AwardAnswers {
  createAward?: Record<string, unknown> | null;
  updateAward?: Record<string, unknown> | null;
}

export interface AssignmentAnswer {
  createAwardAssignment?: Record<string, unknown> | null;
}

export interface VoteSessionAnswer {
  createVoteSession?: Record<string, unknown> | null;
}
