import { gql } from '@apollo/client';

export const MY_SIGNATURE = gql`
  query MySignature {
    mySignature
  }
`;

export const SET_MY_SIGNATURE = gql`
  mutation SetMySignature($url: String) {
    setMySignature(url: $url)
  }
`;
