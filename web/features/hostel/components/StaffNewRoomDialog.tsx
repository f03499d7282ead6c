import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput, KitModal, KitRow } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CREATE_ROOM, type DeskWard } from '../api/hostel';
import { parseBeds } from '../utils/hostelRules';

/** The desk's window for a new room in a ward: its number and beds (no floor). */
export function StaffNewRoomDialog({
  schoolId,
  ward,
  onClose,
  onSaved,
}: {
  schoolId: string;
  ward: DeskWard;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [roomNumber, setRoomNumber] = useState('');
  const [beds, setBeds] = useState('4');
  const [saving, setSaving] = useState(false);

  const save = async () => {
    setSaving(true);
    const done = await run(
      client.mutate({
        mutation: CREATE_ROOM,
        variables: {
          input: { school: schoolId, ward: ward.id, roomNumber: roomNumber.trim(), capacity: parseBeds(beds) },
        },
        errorPolicy: 'all',
      }),
      'Room added',
    );
    setSaving(false);
    if (done) onSaved();
  };

  return (
    <KitModal
      title={`New room in ${ward.name}`}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={roomNumber.trim() !== ''}
    >
      <KitRow>
        <KitField label="Room number">
          <KitInput autoFocus value={roomNumber} onChange={(event) => setRoomNumber(event.target.value)} />
        </KitField>
        <KitField label="Beds">
          <KitInput type="number" min={1} value={beds} onChange={(event) => setBeds(event.target.value)} />
        </KitField>
      </KitRow>
    </KitModal>
  );
}
