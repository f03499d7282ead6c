import { CONTINUITY_ITEM_NOTE_MAX } from '@qen/contract';
import { useState } from 'react';
import { KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import type { ChecklistItem } from '../types';

/** The note on one checklist item; saving re-ticks it with its current state. */
export function ItemNoteDialog({
  item,
  onClose,
  onSave,
}: {
  item: ChecklistItem;
  onClose: () => void;
  onSave: (note: string | null) => Promise<unknown>;
}) {
  const [note, setNote] = useState(item.note ?? '');
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    const saved = await onSave(note.trim() || null).finally(() => setSaving(false));
    if (saved) onClose();
  };
  return (
    <KitModal title="Note on this item" onClose={onClose} onSave={() => void save()} saving={saving}>
      <p>{item.label}</p>
      <KitField label="Note">
        <KitTextArea value={note} maxLength={CONTINUITY_ITEM_NOTE_MAX} onChange={(e) => setNote(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
