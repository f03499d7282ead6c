import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitModal, KitSelect, PersonPicker, type PickedPerson } from '@/core/ui/compact/kit';
import { useDialogSave } from '@/core/ui/compact/kitHelpers';
import { CREATE_VEHICLE_ASSIGNMENT, type DeskVehicle } from '../api/staffDesk';
import { VEHICLE_ROLES } from '../utils/transportRules';

/** Puts a member of staff on a vehicle as its driver, conductor, attendant or supervisor. */
export function AssignVehicleStaffDialog({
  vehicle,
  schoolId,
  onClose,
  onSaved,
}: {
  vehicle: DeskVehicle;
  schoolId: string | undefined;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const { saving, save: runSave } = useDialogSave(onClose, onSaved);
  const [person, setPerson] = useState<PickedPerson | null>(null);
  const [role, setRole] = useState('DRIVER');

  const save = async () => {
    if (!person) return;
    await runSave(
      client.mutate({
        mutation: CREATE_VEHICLE_ASSIGNMENT,
        variables: { input: { school: schoolId, vehicle: vehicle.id, staff: person.id, role } },
      }),
      'Staff assigned',
    );
  };

  return (
    <KitModal
      title={`Assign staff to ${vehicle.name ?? ''}`}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      saveLabel="Assign"
      canSave={person !== null}
    >
      <KitField label="Staff member">
        <PersonPicker
          kind="STAFF"
          value={person}
          placeholder="Type a staff member's name"
          onChange={(picked) => setPerson(picked ?? null)}
        />
      </KitField>
      <KitField label="As">
        <KitSelect options={VEHICLE_ROLES} value={role} onChange={(e) => setRole(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
