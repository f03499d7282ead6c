import { useState } from 'react';
import { KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { HostelDialog } from './HostelDialog';

export interface NewWardValues {
  name: string;
  sex: string;
}

const OCCUPANCY = [
  ['MALE', 'Male'],
  ['FEMALE', 'Female'],
  ['MIXED', 'Mixed'],
] as const;

/** The administrator's "New ward" window: a name and who sleeps there. */
export function NewWardDialog({
  onClose,
  onCreate,
  isCreating,
}: {
  onClose: () => void;
  onCreate: (values: NewWardValues) => void;
  isCreating: boolean;
}) {
  const [name, setName] = useState('');
  const [sex, setSex] = useState('MIXED');
  return (
    <HostelDialog
      title="New ward"
      onClose={onClose}
      action="Create ward"
      busyLabel="Creating…"
      busy={isCreating}
      canAct={name.trim() !== ''}
      onAct={() => onCreate({ name, sex })}
    >
      <KitField label="Name *">
        <KitInput autoFocus value={name} onChange={(event) => setName(event.target.value)} />
      </KitField>
      <KitField label="Occupancy">
        <KitSelect options={OCCUPANCY} value={sex} onChange={(event) => setSex(event.target.value)} />
      </KitField>
    </HostelDialog>
  );
}
