import { useApolloClient } from '@apollo/client';
import { KitField, KitInput, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { countOrOne, useDialogSave, useKitForm } from '@/core/ui/compact/kitHelpers';
import { CREATE_EQUIPMENT_ITEM, UPDATE_EQUIPMENT_ITEM, type DeskEquipment } from '../api/staffEquipment';

/** Adds an item of equipment, or edits one, from the staff laboratory desk. */
export function StaffEquipmentDialog({
  item,
  schoolId,
  onClose,
  onSaved,
}: {
  item: DeskEquipment | null;
  schoolId: string | undefined;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const { saving, save: runSave } = useDialogSave(onClose, onSaved);
  const [form, set] = useKitForm(() => ({
    name: item?.name ?? '',
    quantity: String(item?.quantity ?? 1),
    description: item?.description ?? '',
  }));

  const save = async () => {
    const fields = { name: form.name.trim(), description: form.description, quantity: countOrOne(form.quantity) };
    await (item
      ? runSave(
          client.mutate({ mutation: UPDATE_EQUIPMENT_ITEM, variables: { input: { id: item.id, ...fields } } }),
          'Equipment updated',
        )
      : runSave(
          client.mutate({ mutation: CREATE_EQUIPMENT_ITEM, variables: { input: { school: schoolId, ...fields } } }),
          'Equipment added',
        ));
  };

  return (
    <KitModal
      title={item ? 'Edit equipment' : 'Add equipment'}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={form.name.trim() !== ''}
    >
      <KitField label="Name">
        <KitInput value={form.name} onChange={(e) => set('name', e.target.value)} />
      </KitField>
      <KitField label="How many">
        <KitInput type="number" min={1} value={form.quantity} onChange={(e) => set('quantity', e.target.value)} />
      </KitField>
      <KitField label="Description">
        <KitTextArea value={form.description} onChange={(e) => set('description', e.target.value)} />
      </KitField>
    </KitModal>
  );
}
