import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput, KitModal, KitSelect } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CREATE_WARD } from '../api/hostel';

const SEXES = ['MALE', 'FEMALE', 'MIXED'];

/** The desk's "New ward" window. */
export function StaffNewWardDialog({
  schoolId,
  onClose,
  onSaved,
}: {
  schoolId: string;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [name, setName] = useState('');
  const [sex, setSex] = useState('MIXED');
  const [saving, setSaving] = useState(false);

  const save = async () => {
    setSaving(true);
    const done = await run(
      client.mutate({
        mutation: CREATE_WARD,
        variables: { input: { school: schoolId, name: name.trim(), sex } },
        errorPolicy: 'all',
      }),
      'Ward added',
    );
    setSaving(false);
    if (done) onSaved();
  };

  return (
    <KitModal
      title="New ward"
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={name.trim() !== ''}
    >
      <KitField label="Name">
        <KitInput autoFocus value={name} onChange={(event) => setName(event.target.value)} />
      </KitField>
      <KitField label="For">
        <KitSelect options={SEXES} value={sex} onChange={(event) => setSex(event.target.value)} />
      </KitField>
    </KitModal>
  );
}
