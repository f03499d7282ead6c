import { gql, type TypedDocumentNode } from '@apollo/client';
import type { IdCard } from '../utils/cardText';

type CardCode = Pick<IdCard, 'id' | 'cardText' | 'cardIssuedAt'>;

/** Every current student in a class, with the card code when one was issued. */
export const STUDENT_CARDS: TypedDocumentNode<{ studentCards: IdCard[] }, { classSection?: string }> = gql`
  query StudentCards($classSection: ID) {
    studentCards(classSection: $classSection) {
      id
      studentId
      firstName
      lastName
      image
      classSection
      classLabel
      cardText
      cardIssuedAt
      house
      sex
      bloodType
      genotype
      guardianName
      guardianPhone
    }
  }
`;

/** Codes for the students named that have none (all of them again with `reissue`). */
export const ISSUE_STUDENT_CARDS: TypedDocumentNode<
  { issueStudentCards: CardCode[] },
  { classSection?: string; studentIds?: string[]; reissue?: boolean }
> = gql`
  mutation IssueStudentCards($classSection: ID, $studentIds: [ID!], $reissue: Boolean) {
    issueStudentCards(classSection: $classSection, studentIds: $studentIds, reissue: $reissue) {
      id
      cardText
      cardIssuedAt
    }
  }
`;

/** A new code for one student; the card they have stops matching. */
export const REISSUE_STUDENT_CARD: TypedDocumentNode<{ reissueStudentCard: CardCode }, { studentId: string }> = gql`
  mutation ReissueStudentCard($studentId: ID!) {
    reissueStudentCard(studentId: $studentId) {
      id
      cardText
      cardIssuedAt
    }
  }
`;

const STAFF_CARD_FIELDS = gql`
  fragment StaffCardFields on StaffCard {
    id
    title
    firstName
    lastName
    image
    staffType
    roleLabel
    departmentLabel
    cardToken
    cardText
    cardIssuedAt
    emergencyName
    emergencyPhone
  }
`;

export const STAFF_CARDS: TypedDocumentNode<{ staffCards: IdCard[] }, { staffType?: string }> = gql`
  query StaffCards($staffType: String) {
    staffCards(staffType: $staffType) {
      ...StaffCardFields
    }
  }
  ${STAFF_CARD_FIELDS}
`;

export const ISSUE_STAFF_CARDS: TypedDocumentNode<
  { issueStaffCards: IdCard[] },
  { staffIds: string[]; reissue?: boolean }
> = gql`
  mutation IssueStaffCards($staffIds: [ID!]!, $reissue: Boolean) {
    issueStaffCards(staffIds: $staffIds, reissue: $reissue) {
      ...StaffCardFields
    }
  }
  ${STAFF_CARD_FIELDS}
`;

export const REISSUE_STAFF_CARD: TypedDocumentNode<{ reissueStaffCard: IdCard }, { staffId: string }> = gql`
  mutation ReissueStaffCard($staffId: ID!) {
    reissueStaffCard(staffId: $staffId) {
      ...StaffCardFields
    }
  }
  ${STAFF_CARD_FIELDS}
`;
