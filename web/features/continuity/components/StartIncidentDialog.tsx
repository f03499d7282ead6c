import { CONTINUITY_KINDS, CONTINUITY_LOG_TEXT_MAX, CONTINUITY_TITLE_MAX, type ContinuityKind } from '@qen/contract';
import { useState } from 'react';
import { KitField, KitInput, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import type { StartInput } from '../types';
import { splitDevices } from '../utils/incidentActions';
import styles from './Continuity.module.css';

export interface StartIncidentDialogProps {
  /** The kind ticked when the window opens, if any. */
  initialKind: ContinuityKind | null;
  onClose: () => void;
  onStart: (input: StartInput) => Promise<unknown>;
}

/** The start window: kinds in the order the user ticks them, an optional title, devices and first note. */
export function StartIncidentDialog({ initialKind, onClose, onStart }: StartIncidentDialogProps) {
  const [kinds, setKinds] = useState<ContinuityKind[]>(initialKind ? [initialKind] : []);
  const [title, setTitle] = useState('');
  const [devices, setDevices] = useState('');
  const [note, setNote] = useState('');
  const [saving, setSaving] = useState(false);

  const toggle = (kind: ContinuityKind, on: boolean) =>
    setKinds((current) => (on ? [...current.filter((k) => k !== kind), kind] : current.filter((k) => k !== kind)));

  const start = async () => {
    setSaving(true);
    try {
      await onStart({
        kinds,
        title: title.trim() || null,
        note: note.trim() || null,
        affected: { classSections: [], staff: [], devices: splitDevices(devices) },
      });
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitModal
      title="Start an incident"
      onClose={onClose}
      onSave={() => void start()}
      saving={saving}
      saveLabel="Start"
      canSave={kinds.length > 0}
    >
      <fieldset className={styles.checks} aria-describedby="continuity-kinds-hint">
        <legend>What is happening?</legend>
        {CONTINUITY_KINDS.map(([kind, label]) => (
          <label key={kind} className={styles.check}>
            <input
              type="checkbox"
              checked={kinds.includes(kind)}
              onChange={(event) => toggle(kind, event.target.checked)}
            />
            {label}
          </label>
        ))}
      </fieldset>
      <p id="continuity-kinds-hint" className={styles.muted}>
        Choose all that apply. Each adds its own checklist.
      </p>
      <KitField label="Title" hint="Optional, e.g. 'No internet after the storm'.">
        <KitInput value={title} maxLength={CONTINUITY_TITLE_MAX} onChange={(e) => setTitle(e.target.value)} />
      </KitField>
      <KitField label="Devices affected" hint="Optional, separated by commas.">
        <KitInput
          value={devices}
          placeholder="Office computer, Gate phone"
          onChange={(e) => setDevices(e.target.value)}
        />
      </KitField>
      <KitField label="First note" hint="Optional: what you know so far.">
        <KitTextArea value={note} maxLength={CONTINUITY_LOG_TEXT_MAX} onChange={(e) => setNote(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
