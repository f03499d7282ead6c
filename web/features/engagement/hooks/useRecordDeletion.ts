import { useMutation, type TypedDocumentNode } from '@apollo/client';
import { useState } from 'react';
import { useEngagementRun } from './useEngagementRun';

/**
 * The deletion of an engagement record: the record being asked about (`deleting`, shown by the
 * screen's confirmation while set), and the delete itself, which on success toasts `deleted` and
 * calls `onDeleted` (the screen's reload); a refusal is the error toast of `useEngagementRun`.
 */
export function useRecordDeletion<T extends { id: string }>(
  mutation: TypedDocumentNode<object, { schoolId: string; id: string }>,
  schoolId: string,
  deleted: string,
  onDeleted: () => void,
) {
  const [remove] = useMutation(mutation, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const { run } = useEngagementRun();
  const [deleting, setDeleting] = useState<T | null>(null);
  const confirmDelete = async (record: T) => {
    if (await run(remove({ variables: { schoolId, id: record.id } }), deleted)) onDeleted();
  };
  return { deleting, setDeleting, confirmDelete };
}
