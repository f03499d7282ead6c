import { DB } from '@/core/data/DB';
import { parseCapacity, quickFacilityRecord, type QuickForm } from '../utils/facilityRules';
import { QuickCreateDialog, type QuickField } from './QuickCreateDialog';

const EMPTY: QuickForm = {
  name: '',
  type: '',
  category: '',
  capacity: '',
  location: '',
  description: '',
  available: true,
};

const FIELDS: ReadonlyArray<QuickField<QuickForm>> = [
  { key: 'name', label: 'Facility Name *', placeholder: 'e.g. Science Lab A' },
  { key: 'type', label: 'Type', placeholder: 'e.g. Laboratory' },
  { key: 'category', label: 'Category', placeholder: 'e.g. STEM' },
  { key: 'capacity', label: 'Capacity', kind: 'number', placeholder: 'e.g. 30', check: (v) => parseCapacity(v).error },
  { key: 'location', label: 'Location', placeholder: 'e.g. Block B, 2nd Floor' },
  { key: 'description', label: 'Description', kind: 'area', placeholder: 'Optional description…' },
  { key: 'available', label: 'Available for booking', kind: 'check' },
];

/**
 * Refuses a name another local facility has: the server would refuse the record on its push, after
 * the dialog had closed as if all were well.
 */
async function refuseTakenName(name: string): Promise<void> {
  const same = await DB.getByField('facilities', 'name', name);
  if (same.some((record) => !record._deleted)) throw new Error(`A facility named "${name}" already exists.`);
}

/** The quick way to add a facility; the list reloads to show it. */
export function NewFacilityDialog({ onClose, onCreated }: { onClose: () => void; onCreated: () => void }) {
  return (
    <QuickCreateDialog
      noun="Facility"
      empty={EMPTY}
      fields={FIELDS}
      logTag="FacilitiesManager"
      onClose={onClose}
      create={async (form) => {
        const record = quickFacilityRecord(form, globalThis.crypto.randomUUID(), new Date());
        await refuseTakenName(String(record.name));
        await DB.put('facilities', record, true);
        onCreated();
      }}
    />
  );
}
