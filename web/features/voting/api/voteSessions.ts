import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  ConcludeVoteSessionMutation,
  ConcludeVoteSessionMutationVariables,
  CreateVoteSessionMutation,
  CreateVoteSessionMutationVariables,
  DeleteVoteSessionMutation,
  DeleteVoteSessionMutationVariables,
  DisqualifyNomineeMutation,
  DisqualifyNomineeMutationVariables,
  UpdateVoteSessionMutation,
  UpdateVoteSessionMutationVariables,
  VoteSessionTallyUpdatedSubscription,
  VoteSessionTallyUpdatedSubscriptionVariables,
} from './voteSessions.generated';

export const VOTE_SESSION_FIELDS = gql`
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

export const CREATE_VOTE_SESSION: TypedDocumentNode<CreateVoteSessionMutation, CreateVoteSessionMutationVariables> =
  gql`
    mutation CreateVoteSession($input: CreateVoteSessionInput!) {
      createVoteSession(input: $input) {
        ...VoteSessionFields
      }
    }
    ${VOTE_SESSION_FIELDS}
  `;

export const UPDATE_VOTE_SESSION: TypedDocumentNode<UpdateVoteSessionMutation, UpdateVoteSessionMutationVariables> =
  gql`
    mutation UpdateVoteSession($input: UpdateVoteSessionInput!) {
      updateVoteSession(input: $input) {
        ...VoteSessionFields
      }
    }
    ${VOTE_SESSION_FIELDS}
  `;

export const DELETE_VOTE_SESSION: TypedDocumentNode<DeleteVoteSessionMutation, DeleteVoteSessionMutationVariables> =
  gql`
    mutation DeleteVoteSession($id: ID!) {
      deleteVoteSession(id: $id) {
        success
        message
        id
      }
    }
  `;

export const DISQUALIFY_NOMINEE: TypedDocumentNode<DisqualifyNomineeMutation, DisqualifyNomineeMutationVariables> = gql`
  mutation DisqualifyNominee($input: DisqualifyNomineeInput!) {
    disqualifyNominee(input: $input) {
      ...VoteSessionFields
    }
  }
  ${VOTE_SESSION_FIELDS}
`;

export const CONCLUDE_VOTE_SESSION: TypedDocumentNode<
  ConcludeVoteSessionMutation,
  ConcludeVoteSessionMutationVariables
> = gql`
  mutation ConcludeVoteSession($input: ConcludeVoteSessionInput!) {
    concludeVoteSession(input: $input) {
      ...VoteSessionFields
    }
  }
  ${VOTE_SESSION_FIELDS}
`;

export const VOTE_SESSION_TALLY_UPDATED: TypedDocumentNode<
  VoteSessionTallyUpdatedSubscription,
  VoteSessionTallyUpdatedSubscriptionVariables
> = gql`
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
