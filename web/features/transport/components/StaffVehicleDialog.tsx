import { useApolloClient } from '@apollo/client';
import { KitField, KitInput, KitModal, KitRow, KitSelect } from '@/core/ui/compact/kit';
import { countOrOne, useDialogSave, useKitForm } from '@/core/ui/compact/kitHelpers';
import { CREATE_TRANSPORTATION, UPDATE_TRANSPORTATION } from '../api/transport';
import type { DeskVehicle } from '../api/staffDesk';
import { VEHICLE_STATUSES } from '../utils/transportRules';

/** Adds a vehicle to the school's fleet, or edits one, from the staff desk. */
export function StaffVehicleDialog({
  vehicle,
  schoolId,
  onClose,
  onSaved,
}: {
  vehicle: DeskVehicle | null;
  schoolId: string | undefined;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const { saving, save: runSave } = useDialogSave(onClose, onSaved);
  const [form, set] = useKitForm(() => ({
    name: vehicle?.name ?? '',
    registrationNumber: vehicle?.registrationNumber ?? '',
    seats: String(vehicle?.seatingCapacity ?? 14),
    status: vehicle?.status ?? 'AVAILABLE',
    route: vehicle?.route ?? '',
  }));

  const save = async () => {
    const fields = {
      name: form.name.trim(),
      registrationNumber: form.registrationNumber.trim(),
      seatingCapacity: countOrOne(form.seats),
      route: form.route,
      status: form.status,
    };
    await (vehicle
      ? runSave(
          client.mutate({ mutation: UPDATE_TRANSPORTATION, variables: { input: { id: vehicle.id, ...fields } } }),
          'Vehicle updated',
        )
      : runSave(
          client.mutate({ mutation: CREATE_TRANSPORTATION, variables: { input: { school: schoolId, ...fields } } }),
          'Vehicle added',
        ));
  };

  return (
    <KitModal
      title={vehicle ? 'Edit vehicle' : 'Add a vehicle'}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={form.name.trim() !== '' && form.registrationNumber.trim() !== ''}
    >
      <KitRow>
        <KitField label="Name">
          <KitInput value={form.name} onChange={(e) => set('name', e.target.value)} />
        </KitField>
        <KitField label="Plate number">
          <KitInput value={form.registrationNumber} onChange={(e) => set('registrationNumber', e.target.value)} />
        </KitField>
      </KitRow>
      <KitRow>
        <KitField label="Seats">
          <KitInput type="number" min={1} value={form.seats} onChange={(e) => set('seats', e.target.value)} />
        </KitField>
        <KitField label="Status">
          <KitSelect options={VEHICLE_STATUSES} value={form.status} onChange={(e) => set('status', e.target.value)} />
        </KitField>
      </KitRow>
      <KitField label="Route">
        <KitInput value={form.route} onChange={(e) => set('route', e.target.value)} />
      </KitField>
    </KitModal>
  );
}
