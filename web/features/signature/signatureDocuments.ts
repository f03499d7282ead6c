import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  MySignatureQuery,
  MySignatureQueryVariables,
  SetMySignatureMutation,
  SetMySignatureMutationVariables,
} from './signatureDocuments.generated';

export const MY_SIGNATURE: TypedDocumentNode<MySignatureQuery, MySignatureQueryVariables> = gql`
  query MySignature {
    mySignature
  }
`;

export const SET_MY_SIGNATURE: TypedDocumentNode<SetMySignatureMutation, SetMySignatureMutationVariables> = gql`
  mutation SetMySignature($url: String) {
    setMySignature(url: $url)
  }
`;
