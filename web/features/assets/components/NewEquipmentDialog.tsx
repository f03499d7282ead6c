import { DB } from '@/core/data/DB';
import {
  newLocalId,
  parseQuantity,
  quickEquipmentRecord,
  type EquipmentRecord,
  type QuickEquipmentForm,
} from '../utils/equipmentRules';
import { QuickCreateDialog, type QuickField } from './QuickCreateDialog';

const EMPTY: QuickEquipmentForm = { name: '', type: '', quantity: '1', description: '', isGrouped: false };

const FIELDS: ReadonlyArray<QuickField<QuickEquipmentForm>> = [
  { key: 'name', label: 'Equipment Name *', placeholder: 'e.g. Projector' },
  { key: 'type', label: 'Type', placeholder: 'e.g. Electronics' },
  { key: 'quantity', label: 'Quantity', kind: 'number', check: (value) => parseQuantity(value, 0).error },
  { key: 'description', label: 'Description', kind: 'area', placeholder: 'Optional description…' },
  { key: 'isGrouped', label: 'Grouped equipment (has units)', kind: 'check' },
];

/** The quick way to add equipment, shown at once in the list as a change waiting to be sent. */
export function NewEquipmentDialog({
  onClose,
  onCreated,
}: {
  onClose: () => void;
  onCreated: (record: EquipmentRecord) => void;
}) {
  return (
    <QuickCreateDialog
      noun="Equipment"
      empty={EMPTY}
      fields={FIELDS}
      logTag="EquipmentManager"
      onClose={onClose}
      create={async (form) => {
        const record = quickEquipmentRecord(form, newLocalId('eq'), new Date());
        await DB.put('equipment', record, true);
        onCreated({ ...record, syncStatus: 'pending' });
      }}
    />
  );
}
