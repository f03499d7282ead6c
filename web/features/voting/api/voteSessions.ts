import { gql } from '@apollo/client';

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
      disqualifiedReason
      disqualifiedOn
      disqualifiedBy
      voteCount
    }
    result {
      id
      result
    }
    voteRecords {
      id
      voter
      nominee
      votedOn
      comment
      isPending
      isRejected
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

export const UPDATE_VOTE_SESSION = gql`
  mutation UpdateVoteSession($input: UpdateVoteSessionInput!) {
    updateVoteSession(input: $input) {
      ...VoteSessionFields
    }
  }
  ${VOTE_SESSION_FIELDS}
`;

export const DELETE_VOTE_SESSION = gql`
  mutation DeleteVoteSession($id: ID!) {
    deleteVoteSession(id: $id) {
      success
      message
      id
    }
  }
`;

export const DISQUALIFY_NOMINEE = gql`
  mutation DisqualifyNominee($input: DisqualifyNomineeInput!) {
    disqualifyNominee(input: $input) {
      ...VoteSessionFields
    }
  }
  ${VOTE_SESSION_FIELDS}
`;

export const CONCLUDE_VOTE_SESSION = gql`
  mutation ConcludeVoteSession($input: ConcludeVoteSessionInput!) {
    concludeVoteSession(input: $input) {
      ...VoteSessionFields
    }
  }
  ${VOTE_SESSION_FIELDS}
`;

export const VOTE_SESSION_TALLY_UPDATED = gql`
  subscription VoteSessionTallyUpdated($voteSessionId: ID!) {
    voteSessionTallyUpdated(voteSessionId: $voteSessionId) {
      id
      nominees {
        id
        nominee
        voteCount
        isDisqualified
      }
    }
  }
`;

/** What each session mutation answers, by its field. */
export type VoteSessionAnswer = Partial<
  Record<
    'createVoteSession' | 'updateVoteSession' | 'disqualifyNominee' | 'concludeVoteSession',
    Record<string, unknown> | null
  >
>;

export interface TallyMessage {
  voteSessionTallyUpdated?: {
    id: string;
    nominees: Array<{ id?: string; nominee: unknown; voteCount?: number | null; isDisqualified?: boolean | null }>;
  } | null;
}
