import { gql, type TypedDocumentNode } from '@apollo/client';

/** The school's houses, kept on the server only; a student's House field holds one's name. */
export const STUDENT_FORM_HOUSES: TypedDocumentNode<
  { schoolHouses: Array<{ id: string; name: string }> | null },
  { schoolId: string }
> = gql`
  query StudentFormHouses($schoolId: ID!) {
    schoolHouses(schoolId: $schoolId) {
      id
      name
    }
  }
`;
