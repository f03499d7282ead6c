import { useApolloClient } from '@apollo/client';
import { KitField, KitInput, KitModal, KitRow, KitSelect } from '@/core/ui/compact/kit';
import { useDialogSave, useKitForm } from '@/core/ui/compact/kitHelpers';
import {
  CREATE_EQUIPMENT_UNIT_ITEM,
  UPDATE_EQUIPMENT_UNIT_ITEM,
  type DeskEquipment,
  type DeskUnit,
} from '../api/staffEquipment';
import { UNIT_CONDITIONS, UNIT_STATUSES } from '../utils/equipmentRules';

/** Adds a unit of an item, or edits one: its label, serial number, where it is kept, status and condition. */
export function StaffEquipmentUnitDialog({
  item,
  unit,
  schoolId,
  onClose,
  onSaved,
}: {
  item: DeskEquipment;
  unit: DeskUnit | null;
  schoolId: string | undefined;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const { saving, save: runSave } = useDialogSave(onClose, onSaved);
  const [form, set] = useKitForm(() => ({
    label: unit?.label ?? '',
    serialNumber: unit?.serialNumber ?? '',
    location: unit?.location ?? '',
    status: unit?.status ?? 'AVAILABLE',
    condition: unit?.condition ?? 'GOOD',
  }));

  const save = async () => {
    const fields = { ...form, label: form.label.trim() };
    await (unit
      ? runSave(
          client.mutate({ mutation: UPDATE_EQUIPMENT_UNIT_ITEM, variables: { input: { id: unit.id, ...fields } } }),
          'Unit updated',
        )
      : runSave(
          client.mutate({
            mutation: CREATE_EQUIPMENT_UNIT_ITEM,
            variables: { input: { school: schoolId, parent: item.id, ...fields } },
          }),
          'Unit added',
        ));
  };

  return (
    <KitModal
      title={unit ? 'Edit unit' : `Add a unit of ${item.name}`}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={form.label.trim() !== ''}
    >
      <KitRow>
        <KitField label="Label">
          <KitInput value={form.label} onChange={(e) => set('label', e.target.value)} />
        </KitField>
        <KitField label="Serial number">
          <KitInput value={form.serialNumber} onChange={(e) => set('serialNumber', e.target.value)} />
        </KitField>
      </KitRow>
      <KitField label="Where it is kept">
        <KitInput value={form.location} onChange={(e) => set('location', e.target.value)} />
      </KitField>
      <KitRow>
        <KitField label="Status">
          <KitSelect options={UNIT_STATUSES} value={form.status} onChange={(e) => set('status', e.target.value)} />
        </KitField>
        <KitField label="Condition">
          <KitSelect
            options={UNIT_CONDITIONS}
            value={form.condition}
            onChange={(e) => set('condition', e.target.value)}
          />
        </KitField>
      </KitRow>
    </KitModal>
  );
}
