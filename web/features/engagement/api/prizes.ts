/** The student shop's prizes and the requests students made for them. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { prizeInputOf } from '../utils/rewardsFormat';

export interface ShopPrize {
  id: string;
  title: string;
  description: string;
  cost: number;
  stock: number | null;
  maxPerStudent: number;
  isActive: boolean;
  pending: number;
  fulfilled: number;
}

export type PrizeRequestStatus = 'PENDING' | 'FULFILLED' | 'CANCELLED';

export interface PrizeRequest {
  id: string;
  prizeId: string;
  title: string;
  cost: number;
  status: PrizeRequestStatus;
  note: string | null;
  createdAt: string | null;
  handledAt: string | null;
  studentId: string;
  studentName: string;
}

type ShopPrizeInput = ReturnType<typeof prizeInputOf>;

const SHOP_PRIZE_FIELDS = gql`
  fragment ShopPrizeFields on ShopPrize {
    id
    title
    description
    cost
    stock
    maxPerStudent
    isActive
    pending
    fulfilled
  }
`;

const PRIZE_REQUEST_FIELDS = gql`
  fragment PrizeRequestFields on PrizeRequest {
    id
    prizeId
    title
    cost
    status
    note
    createdAt
    handledAt
    studentId
    studentName
  }
`;

export const GET_SHOP_PRIZES: TypedDocumentNode<{ shopPrizes: ShopPrize[] }, { schoolId: string }> = gql`
  query GetShopPrizes($schoolId: ID!) {
    shopPrizes(schoolId: $schoolId) {
      ...ShopPrizeFields
    }
  }
  ${SHOP_PRIZE_FIELDS}
`;

export const CREATE_SHOP_PRIZE: TypedDocumentNode<
  { createShopPrize: ShopPrize },
  { schoolId: string; input: ShopPrizeInput }
> = gql`
  mutation CreateShopPrize($schoolId: ID!, $input: ShopPrizeInput!) {
    createShopPrize(schoolId: $schoolId, input: $input) {
      ...ShopPrizeFields
    }
  }
  ${SHOP_PRIZE_FIELDS}
`;

export const UPDATE_SHOP_PRIZE: TypedDocumentNode<
  { updateShopPrize: ShopPrize },
  { schoolId: string; id: string; input: ShopPrizeInput }
> = gql`
  mutation UpdateShopPrize($schoolId: ID!, $id: ID!, $input: ShopPrizeInput!) {
    updateShopPrize(schoolId: $schoolId, id: $id, input: $input) {
      ...ShopPrizeFields
    }
  }
  ${SHOP_PRIZE_FIELDS}
`;

export const DELETE_SHOP_PRIZE: TypedDocumentNode<{ deleteShopPrize: boolean }, { schoolId: string; id: string }> = gql`
  mutation DeleteShopPrize($schoolId: ID!, $id: ID!) {
    deleteShopPrize(schoolId: $schoolId, id: $id)
  }
`;

export const GET_PRIZE_REQUESTS: TypedDocumentNode<
  { prizeRequests: PrizeRequest[] },
  { schoolId: string; status: PrizeRequestStatus }
> = gql`
  query GetPrizeRequests($schoolId: ID!, $status: String) {
    prizeRequests(schoolId: $schoolId, status: $status) {
      ...PrizeRequestFields
    }
  }
  ${PRIZE_REQUEST_FIELDS}
`;

export const FULFIL_PRIZE_REQUEST: TypedDocumentNode<
  { fulfilPrizeRequest: PrizeRequest },
  { schoolId: string; id: string; note?: string }
> = gql`
  mutation FulfilPrizeRequest($schoolId: ID!, $id: ID!, $note: String) {
    fulfilPrizeRequest(schoolId: $schoolId, id: $id, note: $note) {
      ...PrizeRequestFields
    }
  }
  ${PRIZE_REQUEST_FIELDS}
`;

export const CANCEL_PRIZE_REQUEST: TypedDocumentNode<
  { cancelPrizeRequest: PrizeRequest },
  { schoolId: string; id: string; note?: string }
> = gql`
  mutation CancelPrizeRequest($schoolId: ID!, $id: ID!, $note: String) {
    cancelPrizeRequest(schoolId: $schoolId, id: $id, note: $note) {
      ...PrizeRequestFields
    }
  }
  ${PRIZE_REQUEST_FIELDS}
`;
