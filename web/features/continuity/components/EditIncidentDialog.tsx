import { CONTINUITY_KINDS, CONTINUITY_TITLE_MAX, type ContinuityKind } from '@qen/contract';
import { useState } from 'react';
import { KitField, KitInput, KitModal } from '@/core/ui/compact/kit';
import type { Choice } from '../hooks/useAffectedNames';
import type { Incident, UpdateInput } from '../types';
import { splitDevices } from '../utils/incidentActions';
import styles from './Continuity.module.css';

interface Props {
  incident: Incident;
  classChoices: Choice[];
  staffChoices: Choice[];
  onClose: () => void;
  onSave: (input: UpdateInput) => Promise<unknown>;
}

function CheckList({
  legend,
  choices,
  chosen,
  onChange,
}: {
  legend: string;
  choices: readonly Choice[];
  chosen: readonly string[];
  onChange: (ids: string[]) => void;
}) {
  return (
    <fieldset className={styles.checks}>
      <legend>{legend}</legend>
      {choices.map((choice) => (
        <label key={choice.id} className={styles.check}>
          <input
            type="checkbox"
            checked={chosen.includes(choice.id)}
            onChange={(e) =>
              onChange(e.target.checked ? [...chosen, choice.id] : chosen.filter((id) => id !== choice.id))
            }
          />
          {choice.name}
        </label>
      ))}
    </fieldset>
  );
}

/** What the incident affects: its title, kinds, classes, staff and devices. */
export function EditIncidentDialog({ incident, classChoices, staffChoices, onClose, onSave }: Props) {
  const [title, setTitle] = useState(incident.title);
  const [kinds, setKinds] = useState<ContinuityKind[]>(incident.kinds);
  const [classes, setClasses] = useState(incident.affected.classSections);
  const [staff, setStaff] = useState(incident.affected.staff);
  const [devices, setDevices] = useState(incident.affected.devices.join(', '));
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    const saved = await onSave({
      title,
      kinds,
      affected: { classSections: classes, staff, devices: splitDevices(devices) },
    }).finally(() => setSaving(false));
    if (saved) onClose();
  };
  return (
    <KitModal
      title="What this incident affects"
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={kinds.length > 0}
    >
      <KitField label="Title">
        <KitInput value={title} maxLength={CONTINUITY_TITLE_MAX} onChange={(e) => setTitle(e.target.value)} />
      </KitField>
      <CheckList
        legend="Kind"
        choices={CONTINUITY_KINDS.map(([id, name]) => ({ id, name }))}
        chosen={kinds}
        onChange={(ids) => setKinds(ids as ContinuityKind[])}
      />
      <p className={styles.muted}>Adding a kind adds its checklist items.</p>
      {classChoices.length === 0 ? (
        <p className={styles.muted}>Classes: No classes on this computer yet.</p>
      ) : (
        <CheckList legend="Classes" choices={classChoices} chosen={classes} onChange={setClasses} />
      )}
      <CheckList legend="Staff" choices={staffChoices} chosen={staff} onChange={setStaff} />
      <p className={styles.muted}>For a staff shortage: who is away. Each teacher can then get a cover plan.</p>
      <KitField label="Devices" hint="Separated by commas.">
        <KitInput value={devices} onChange={(e) => setDevices(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
