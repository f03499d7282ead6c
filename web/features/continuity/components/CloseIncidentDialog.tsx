import { CONTINUITY_SUMMARY_MAX } from '@qen/contract';
import { useState } from 'react';
import { KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { closeWarning } from '../utils/incidentText';

/** Closes the incident with its summary; unticked recovery items are pointed out, not required. */
export function CloseIncidentDialog({
  openRecoveryItems,
  summary: initial,
  onClose,
  onSave,
}: {
  openRecoveryItems: number;
  summary: string | null;
  onClose: () => void;
  onSave: (summary: string) => Promise<unknown>;
}) {
  const [summary, setSummary] = useState(initial ?? '');
  const [saving, setSaving] = useState(false);
  const warning = closeWarning(openRecoveryItems);
  const save = async () => {
    setSaving(true);
    const saved = await onSave(summary.trim()).finally(() => setSaving(false));
    if (saved) onClose();
  };
  return (
    <KitModal
      title="Close the incident"
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      saveLabel="Close incident"
      canSave={summary.trim().length > 0}
    >
      {warning && <p role="note">{warning}</p>}
      <KitField
        label="Summary"
        hint="What happened, what was done, and what the school will do differently next time. Kept with the record."
      >
        <KitTextArea
          rows={6}
          value={summary}
          maxLength={CONTINUITY_SUMMARY_MAX}
          onChange={(e) => setSummary(e.target.value)}
        />
      </KitField>
    </KitModal>
  );
}
