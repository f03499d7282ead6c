/** The server's notice that stores of a school changed; the sync engine pulls the named stores. */
import { parse } from 'graphql';

export const ON_STORES_CHANGED = parse(`subscription OnStoresChanged($school: ID!) {
  storesChanged(school: $school) { stores school }
}`);

export interface StoresChangedMessage {
  storesChanged?: { stores?: readonly string[] | null; school?: string | null } | null;
}
