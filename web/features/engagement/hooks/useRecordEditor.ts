import { useMutation, type TypedDocumentNode } from '@apollo/client';
import { useState } from 'react';
import { useEngagementRun } from './useEngagementRun';

/** What an engagement record's editor is given: the record (null id for a new one) and what to do after. */
export interface RecordEditorProps<Form> {
  schoolId: string;
  id: string | null;
  initial: Form;
  onClose: () => void;
  onSaved: () => void;
}

interface RecordEditorOptions<Form, Input> extends RecordEditorProps<Form> {
  inputOf: (form: Form) => Input;
  create: TypedDocumentNode<object, { schoolId: string; input: Input }>;
  update: TypedDocumentNode<object, { schoolId: string; id: string; input: Input }>;
  messages: { created: string; updated: string };
}

/**
 * The form of an engagement record's editor and its save: create or update with the school's id, the
 * server's refusal as an error toast with the form kept, and on success the toast, closing and a reload.
 */
export function useRecordEditor<Form extends object, Input>(options: RecordEditorOptions<Form, Input>) {
  const { schoolId, id, inputOf, messages, onClose, onSaved } = options;
  const [form, setForm] = useState(options.initial);
  const set = <K extends keyof Form>(field: K, value: Form[K]) => setForm((f) => ({ ...f, [field]: value }));
  const [create] = useMutation(options.create, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [update] = useMutation(options.update, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const { run, busy } = useEngagementRun();

  const save = async () => {
    const input = inputOf(form);
    const done = id
      ? await run(update({ variables: { schoolId, id, input } }), messages.updated)
      : await run(create({ variables: { schoolId, input } }), messages.created);
    if (!done) return;
    onClose();
    onSaved();
  };
  return { form, set, save, busy };
}
