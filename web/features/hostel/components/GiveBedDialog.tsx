import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitModal, PersonPicker, type PickedPerson } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { ALLOCATE_ROOM, type DeskRoom } from '../api/hostel';

/** The desk's window that gives a student, found by name, a bed in the room. */
export function GiveBedDialog({
  schoolId,
  room,
  onClose,
  onSaved,
}: {
  schoolId: string;
  room: DeskRoom;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [student, setStudent] = useState<PickedPerson | null>(null);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    if (!student) return;
    setSaving(true);
    const done = await run(
      client.mutate({
        mutation: ALLOCATE_ROOM,
        variables: { input: { school: schoolId, room: room.id, student: student.id } },
        errorPolicy: 'all',
      }),
      'Bed given',
    );
    setSaving(false);
    if (done) onSaved();
  };

  return (
    <KitModal
      title={`Give a bed in room ${room.roomNumber}`}
      saveLabel="Give bed"
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={student !== null}
    >
      <KitField label="Student">
        <PersonPicker kind="STUDENT" value={student} onChange={(person) => setStudent(person ?? null)} />
      </KitField>
    </KitModal>
  );
}
