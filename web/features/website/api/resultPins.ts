/** Result checker cards: batches, their cards, generating and switching a batch off or on. */
import { gql, type TypedDocumentNode } from '@apollo/client';

export interface ResultPinBatch {
  batch: string;
  label?: string | null;
  count: number;
  used: number;
  maxUses: number;
  termName?: string | null;
  expiresAt?: string | null;
  isActive: boolean;
  createdAt: string;
}

export interface ResultPin {
  serial: string;
  usesCount: number;
  maxUses: number;
  studentName?: string | null;
  studentId?: string | null;
  lastUsedAt?: string | null;
  isActive: boolean;
}

/** The one answer that carries the PINs: they are never shown again. */
export interface GeneratedBatch {
  batch: string;
  label?: string | null;
  count: number;
  pins: Array<{ serial: string; pin: string }>;
}

export interface GenerateResultPinsInput {
  count: number;
  maxUses: number;
  termId: string | null;
  expiresAt: string | null;
  label: string | null;
}

export const GET_RESULT_PIN_BATCHES: TypedDocumentNode<{ resultPinBatches: ResultPinBatch[] }> = gql`
  query GetResultPinBatches {
    resultPinBatches {
      batch
      label
      count
      used
      maxUses
      termName
      expiresAt
      isActive
      createdAt
    }
  }
`;

export const GET_RESULT_PINS: TypedDocumentNode<{ resultPins: ResultPin[] }, { batch: string }> = gql`
  query GetResultPins($batch: String!) {
    resultPins(batch: $batch) {
      serial
      usesCount
      maxUses
      studentName
      studentId
      lastUsedAt
      isActive
    }
  }
`;

export const GENERATE_RESULT_PINS: TypedDocumentNode<
  { generateResultPins: GeneratedBatch },
  { input: GenerateResultPinsInput }
> = gql`
  mutation GenerateResultPins($input: GenerateResultPinsInput!) {
    generateResultPins(input: $input) {
      batch
      label
      count
      pins {
        serial
        pin
      }
    }
  }
`;

export const SET_RESULT_PIN_BATCH_ACTIVE: TypedDocumentNode<
  { setResultPinBatchActive: boolean },
  { batch: string; isActive: boolean }
> = gql`
  mutation SetResultPinBatchActive($batch: String!, $isActive: Boolean!) {
    setResultPinBatchActive(batch: $batch, isActive: $isActive)
  }
`;
