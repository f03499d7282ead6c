import { useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import {
  newLocalId,
  parseQuantity,
  quickEquipmentRecord,
  type EquipmentRecord,
  type QuickEquipmentForm,
} from '../utils/equipmentRules';

const EMPTY: QuickEquipmentForm = { name: '', type: '', quantity: '1', description: '', isGrouped: false };

/**
 * The quick way to add equipment: written straight into the local store as a queued change, even
 * online, for the next push to send.
 */
export function NewEquipmentDialog({
  onClose,
  onCreated,
}: {
  onClose: () => void;
  onCreated: (record: EquipmentRecord) => void;
}) {
  const [form, setForm] = useState<QuickEquipmentForm>(EMPTY);
  const [creating, setCreating] = useState(false);
  // Shown in the dialog, which stays open with what was typed, so the person can mend it and try again.
  const [failure, setFailure] = useState('');
  const set = (field: keyof QuickEquipmentForm) => (value: string | boolean) =>
    setForm((f) => ({ ...f, [field]: value }));
  const quantity = parseQuantity(form.quantity, 0);

  const create = async () => {
    setCreating(true);
    setFailure('');
    try {
      const record = quickEquipmentRecord(form, newLocalId('eq'), new Date());
      await DB.put('equipment', record, true);
      onCreated({ ...record, syncStatus: 'pending' });
      onClose();
    } catch (error) {
      console.error('[EquipmentManager] create failed:', error);
      setFailure(`Failed to create equipment: ${errorText(error)}`);
    } finally {
      setCreating(false);
    }
  };

  return (
    <div className={kitStyles.backdrop} onClick={(event) => event.target === event.currentTarget && onClose()}>
      <div className={kitStyles.modal} role="dialog" aria-modal="true" aria-label="New Equipment">
        <div className={kitStyles.row}>
          <h2 className={kitStyles.modalTitle}>New Equipment</h2>
          <KitButton kind="ghost" aria-label="Close" onClick={onClose}>
            ×
          </KitButton>
        </div>
        <div className={kitStyles.modalBody}>
          <KitField label="Equipment Name *">
            <KitInput
              autoFocus
              placeholder="e.g. Projector"
              value={form.name}
              onChange={(e) => set('name')(e.target.value)}
            />
          </KitField>
          <KitField label="Type">
            <KitInput placeholder="e.g. Electronics" value={form.type} onChange={(e) => set('type')(e.target.value)} />
          </KitField>
          <KitField label="Quantity" hint={quantity.error}>
            <KitInput type="number" min={0} value={form.quantity} onChange={(e) => set('quantity')(e.target.value)} />
          </KitField>
          <KitField label="Description">
            <KitTextArea
              placeholder="Optional description…"
              value={form.description}
              onChange={(e) => set('description')(e.target.value)}
            />
          </KitField>
          <label>
            <input type="checkbox" checked={form.isGrouped} onChange={(e) => set('isGrouped')(e.target.checked)} />{' '}
            Grouped equipment (has units)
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
          <KitButton disabled={!form.name.trim() || creating || Boolean(quantity.error)} onClick={() => void create()}>
            {creating ? 'Creating…' : 'Create Equipment'}
          </KitButton>
        </div>
      </div>
    </div>
  );
}
