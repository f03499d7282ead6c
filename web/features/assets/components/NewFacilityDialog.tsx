import { useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import { parseCapacity, quickFacilityRecord, type QuickForm } from '../utils/facilityRules';

const EMPTY: QuickForm = {
  name: '',
  type: '',
  category: '',
  capacity: '',
  location: '',
  description: '',
  available: true,
};

/**
 * Refuses a name another local facility has: the server would refuse the record on its push, after
 * the dialog had closed as if all were well.
 */
async function refuseTakenName(name: string): Promise<void> {
  const same = await DB.getByField('facilities', 'name', name);
  if (same.some((record) => !record._deleted)) throw new Error(`A facility named "${name}" already exists.`);
}

/**
 * The quick way to add a facility: written straight into the local store as a queued change, even
 * online, for the next push to send.
 */
export function NewFacilityDialog({ onClose, onCreated }: { onClose: () => void; onCreated: () => void }) {
  const [form, setForm] = useState<QuickForm>(EMPTY);
  const [creating, setCreating] = useState(false);
  // Shown in the dialog, which stays open with what was typed, so the person can mend it and try again.
  const [failure, setFailure] = useState('');
  const set = (field: keyof QuickForm) => (value: string | boolean) => setForm((f) => ({ ...f, [field]: value }));
  const capacity = parseCapacity(form.capacity);

  const create = async () => {
    setCreating(true);
    setFailure('');
    try {
      const record = quickFacilityRecord(form, globalThis.crypto.randomUUID(), new Date());
      await refuseTakenName(String(record.name));
      await DB.put('facilities', record, true);
      onCreated();
      onClose();
    } catch (error) {
      console.error('[FacilitiesManager] create failed:', error);
      setFailure(`Failed to create facility: ${errorText(error)}`);
    } finally {
      setCreating(false);
    }
  };

  return (
    <div className={kitStyles.backdrop} onClick={(event) => event.target === event.currentTarget && onClose()}>
      <div className={kitStyles.modal} role="dialog" aria-modal="true" aria-label="New Facility">
        <div className={kitStyles.row}>
          <h2 className={kitStyles.modalTitle}>New Facility</h2>
          <KitButton kind="ghost" aria-label="Close" onClick={onClose}>
            ×
          </KitButton>
        </div>
        <div className={kitStyles.modalBody}>
          <KitField label="Facility Name *">
            <KitInput
              autoFocus
              placeholder="e.g. Science Lab A"
              value={form.name}
              onChange={(e) => set('name')(e.target.value)}
            />
          </KitField>
          <KitField label="Type">
            <KitInput placeholder="e.g. Laboratory" value={form.type} onChange={(e) => set('type')(e.target.value)} />
          </KitField>
          <KitField label="Category">
            <KitInput placeholder="e.g. STEM" value={form.category} onChange={(e) => set('category')(e.target.value)} />
          </KitField>
          <KitField label="Capacity" hint={capacity.error}>
            <KitInput
              type="number"
              min={0}
              placeholder="e.g. 30"
              value={form.capacity}
              onChange={(e) => set('capacity')(e.target.value)}
            />
          </KitField>
          <KitField label="Location">
            <KitInput
              placeholder="e.g. Block B, 2nd Floor"
              value={form.location}
              onChange={(e) => set('location')(e.target.value)}
            />
          </KitField>
          <KitField label="Description">
            <KitTextArea
              placeholder="Optional description…"
              value={form.description}
              onChange={(e) => set('description')(e.target.value)}
            />
          </KitField>
          <label>
            <input type="checkbox" checked={form.available} onChange={(e) => set('available')(e.target.checked)} />{' '}
            Available for booking
          </label>
          {failure && (
            <p className={kitStyles.error} role="alert">
              {failure}
            </p>
          )}
        </div>
        <div className={kitStyles.modalFoot}>
          <KitButton kind="ghost" disabled={creating} onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton disabled={!form.name.trim() || creating || Boolean(capacity.error)} onClick={() => void create()}>
            {creating ? 'Creating…' : 'Create Facility'}
          </KitButton>
        </div>
      </div>
    </div>
  );
}
