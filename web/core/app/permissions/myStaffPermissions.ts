import { gql } from '@apollo/client';

/** The signed-in user's permission keys; the server knows the user from the token. */
export const MY_STAFF_PERMISSIONS = gql`
  query MyStaffPermissions {
    myStaffPermissions
  }
`;

export interface MyStaffPermissionsResult {
  myStaffPermissions: unknown;
}
