import { useQuery, type TypedDocumentNode } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useRecordDeletion } from './useRecordDeletion';
import type { RecordEditorProps } from './useRecordEditor';

interface RecordListOptions<TData> {
  list: TypedDocumentNode<TData, { schoolId: string }>;
  remove: TypedDocumentNode<object, { schoolId: string; id: string }>;
  /** The toast once a record is deleted. */
  removed: string;
  /** What else a reload drops, before the list is asked for again. */
  onReload?: () => void;
}

/**
 * A list screen of the school's own engagement records (challenges, events, badges, prizes, statements):
 * the list, never cached, since students' activity changes it on the server, with the previous answer
 * while a reload runs; the record open in the editor card, if any (a null id for a new one); and the
 * record being asked about before it is deleted. Saving or deleting reloads the list.
 */
export function useRecordList<TData, Form, Row extends { id: string }>(options: RecordListOptions<TData>) {
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const query = useQuery(options.list, {
    variables: { schoolId },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
    notifyOnNetworkStatusChange: true,
  });
  const [editing, setEditing] = useState<{ id: string | null; form: Form } | null>(null);
  const reload = () => {
    options.onReload?.();
    void query.refetch();
  };
  const deletion = useRecordDeletion<Row>(options.remove, schoolId, options.removed, reload);
  // What the open editor card is given; the screen keys the card by the record so another starts afresh.
  const editor: RecordEditorProps<Form> | null = editing && {
    schoolId,
    id: editing.id,
    initial: editing.form,
    onClose: () => setEditing(null),
    onSaved: reload,
  };
  return {
    ...deletion,
    schoolId,
    query,
    data: query.data ?? query.previousData,
    reload,
    editor,
    edit: (id: string | null, form: Form) => setEditing({ id, form }),
  };
}
