import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { MY_MEMORY_ACCESS, type MemoryAccess } from '../api/memoryOperations';

/**
 * What the caller may do in School Memory, or null while offline or until the server answers (a
 * failed answer leaves it null, so the save button and the panel stay away).
 */
export function useMemoryAccess(): MemoryAccess | null {
  const client = useApolloClient();
  const online = useOnlineStatus();
  const [access, setAccess] = useState<MemoryAccess | null>(null);
  useEffect(() => {
    setAccess(null);
    if (!online) return undefined;
    let current = true;
    client.query({ query: MY_MEMORY_ACCESS, fetchPolicy: 'no-cache', errorPolicy: 'all' }).then(
      (answer) => {
        if (current && answer.data?.myMemoryAccess) setAccess(answer.data.myMemoryAccess);
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [client, online]);
  return access;
}
