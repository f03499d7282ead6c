import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { newLocalId } from '@/core/sync/hooks/localId';
import { KitButton, KitField, KitInput, KitModal, KitSelect } from '@/core/ui/compact/kit';
import { titleCase } from '@/core/format/textCase';
import { CREATE_SUBJECT } from '../api/subjects';
import { SUBJECT_CATEGORIES, SUBJECT_TYPES } from '../utils/subjects';

export interface NewSubjectDialogProps {
  schoolId: string;
  reload: () => unknown;
  onClose: () => void;
}

const options = (values: readonly string[]) => values.map((value) => [value, titleCase(value)] as const);

/** A new subject: its name as typed, its category and its type. */
export function NewSubjectDialog({ schoolId, reload, onClose }: NewSubjectDialogProps) {
  const client = useApolloClient();
  const { save } = useOfflineSave({ store: 'subjects', reload });
  const [name, setName] = useState('');
  const [category, setCategory] = useState<string>('ALL');
  const [type, setType] = useState<string>('GENERAL');
  const [creating, setCreating] = useState(false);

  async function create() {
    const trimmed = name.trim();
    if (!trimmed) return;
    setCreating(true);
    const input = { name: trimmed, category, type, school: schoolId };
    const saved = await save({
      mutate: () => client.mutate({ mutation: CREATE_SUBJECT, variables: { input }, errorPolicy: 'all' }),
      pickRecord: (data) => (data?.createSubject ? { ...data.createSubject, school: schoolId } : null),
      localRecord: { id: newLocalId(), name: trimmed, category, type, school: schoolId },
      successMessage: `${trimmed} added`,
    });
    setCreating(false);
    if (saved) onClose();
  }

  return (
    <KitModal
      title="New subject"
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton onClick={() => void create()} disabled={creating || !name.trim()}>
            {creating ? 'Creating…' : 'Create subject'}
          </KitButton>
        </>
      }
    >
      <KitField label="Subject name *">
        <KitInput placeholder="e.g. Mathematics" value={name} onChange={(event) => setName(event.target.value)} />
      </KitField>
      <KitField label="Category">
        <KitSelect
          options={options(SUBJECT_CATEGORIES)}
          value={category}
          onChange={(event) => setCategory(event.target.value)}
        />
      </KitField>
      <KitField label="Type">
        <KitSelect options={options(SUBJECT_TYPES)} value={type} onChange={(event) => setType(event.target.value)} />
      </KitField>
    </KitModal>
  );
}
