import { CONTINUITY_ITEM_LABEL_MAX, type ContinuityPhase } from '@qen/contract';
import { useState } from 'react';
import { KitField, KitInput, KitModal } from '@/core/ui/compact/kit';
import { phaseWords } from '../utils/incidentText';

/** Adds one item to a phase of this incident's checklist. */
export function AddItemDialog({
  phase,
  onClose,
  onSave,
}: {
  phase: ContinuityPhase;
  onClose: () => void;
  onSave: (label: string) => Promise<unknown>;
}) {
  const [label, setLabel] = useState('');
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    const saved = await onSave(label.trim()).finally(() => setSaving(false));
    if (saved) onClose();
  };
  return (
    <KitModal
      title={`Add an item: ${phaseWords(phase)}`}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={label.trim().length > 0}
    >
      <KitField label="Item">
        <KitInput value={label} maxLength={CONTINUITY_ITEM_LABEL_MAX} onChange={(e) => setLabel(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
