import { useQuery } from '@apollo/client';
import { MY_LEDGER_ACCESS } from '../api/ledgerOperations';

/**
 * Whether the signed-in user may read the ledger: true only once the server says so. The answer is
 * kept in the GraphQL client's cache for the page's life (sign-out clears that cache), so the history
 * buttons across the screens ask once; false while loading, offline or after an error.
 */
export function useLedgerAccess(): boolean {
  const { data } = useQuery(MY_LEDGER_ACCESS, { fetchPolicy: 'cache-first', errorPolicy: 'none' });
  return data?.myLedgerAccess?.canView === true;
}
