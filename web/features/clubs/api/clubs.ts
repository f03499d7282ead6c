import { gql } from '@apollo/client';

const DUES_FIELDS = `term { id name } amountDue amountPaid status paidDate method recordedBy notes`;

const CLUB_FIELDS = gql`
  fragment ClubFields on Club {
    id
    name
    description
    category
    isActive
    maxMembers
    duesAmount
    duesFrequency
    members { id }
    activities
    leader { id }
    staffInCharge { id firstName lastName }
    leadershipTeam { id role student { id firstName lastName } assignedDate }
    membership {
      id
      student { id firstName lastName }
      status
      requestedDate
      decidedDate
      decidedBy
      duesByTerm { ${DUES_FIELDS} }
      currentTermDues { ${DUES_FIELDS} }
    }
    school { id }
    createdAt
    updatedAt
  }
`;

/** The answer of every club mutation: the whole club under the operation's root field. */
export type ClubAnswer = Record<string, Record<string, unknown> | null | undefined>;

const clubMutation = (name: string, field: string, inputType: string) => gql`
  mutation ${name}($input: ${inputType}!) {
    ${field}(input: $input) {
      ...ClubFields
    }
  }
  ${CLUB_FIELDS}
`;

export const CREATE_CLUB = clubMutation('CreateClub', 'createClub', 'CreateClubInput');
export const UPDATE_CLUB = clubMutation('UpdateClub', 'updateClub', 'UpdateClubInput');
export const DECIDE_MEMBERSHIP = clubMutation('DecideMembership', 'decideMembership', 'DecideMembershipInput');
export const ADD_CLUB_MEMBER = clubMutation('AddClubMember', 'addClubMember', 'AddClubMemberInput');
export const REMOVE_CLUB_MEMBER = clubMutation('RemoveClubMember', 'removeClubMember', 'RemoveClubMemberInput');
export const RECORD_DUES_PAYMENT = clubMutation('RecordDuesPayment', 'recordDuesPayment', 'RecordDuesPaymentInput');
export const WAIVE_DUES = clubMutation('WaiveDues', 'waiveDues', 'WaiveDuesInput');

export const DELETE_CLUB = gql`
  mutation DeleteClub($id: ID!) {
    deleteClub(id: $id) {
      success
      message
      id
    }
  }
`;

/** A club activity: a calendar event of the club. */
export const CREATE_CLUB_ACTIVITY = gql`
  mutation createEvent($input: CreateEventInput!) {
    createEvent(input: $input) {
      id
    }
  }
`;
