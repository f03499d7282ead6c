import { mdiDeleteOutline, mdiPencilOutline, mdiWrenchOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitField, KitInput, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { Upload } from '@/core/ui/images/Upload';
import { UNIT_CONDITIONS, UNIT_STATUSES, usedText, type UnitForm } from '../utils/equipmentRules';
import { UnitStatusChip, UnitThumb } from './EquipmentUnitLines';
import styles from './Facilities.module.css';

type Row = Record<string, unknown>;
const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** The picture field of a unit's forms; cancelling the picker clears it. */
export function UnitImageField({
  image,
  isOnline,
  onChange,
}: {
  image: string;
  isOnline: boolean;
  onChange: (image: string) => void;
}) {
  return (
    <Upload
      heading="Unit image"
      folder="equipment"
      allowUrl
      image={image || null}
      isOnline={isOnline}
      addHandler={onChange}
      cancelHandler={() => onChange('')}
    />
  );
}

/** A unit's edit form, started from its values (AVAILABLE and GOOD where it has none). */
function UnitEditForm({
  unit,
  isOnline,
  onSave,
  onCancel,
}: {
  unit: Row;
  isOnline: boolean;
  onSave: (form: UnitForm) => Promise<boolean>;
  onCancel: () => void;
}) {
  const [form, setForm] = useState<UnitForm>({
    label: textOf(unit.label),
    status: textOf(unit.status) || 'AVAILABLE',
    condition: textOf(unit.condition) || 'GOOD',
    location: textOf(unit.location),
    serialNumber: textOf(unit.serialNumber),
    image: textOf(unit.image),
  });
  const [saving, setSaving] = useState(false);
  const set = (field: keyof UnitForm) => (value: string) => setForm((f) => ({ ...f, [field]: value }));
  return (
    <div className={styles.grid}>
      <KitField label="Status">
        <KitSelect value={form.status} onChange={(e) => set('status')(e.target.value)} options={UNIT_STATUSES} />
      </KitField>
      <KitField label="Condition">
        <KitSelect
          value={form.condition}
          onChange={(e) => set('condition')(e.target.value)}
          options={UNIT_CONDITIONS}
        />
      </KitField>
      <KitField label="Location">
        <KitInput value={form.location} onChange={(e) => set('location')(e.target.value)} />
      </KitField>
      <KitField label="Serial number">
        <KitInput value={form.serialNumber} onChange={(e) => set('serialNumber')(e.target.value)} />
      </KitField>
      <UnitImageField image={form.image} isOnline={isOnline} onChange={set('image')} />
      <div className={kitStyles.row}>
        <KitButton
          disabled={saving}
          onClick={async () => {
            setSaving(true);
            const done = await onSave(form);
            setSaving(false);
            if (done) onCancel();
          }}
        >
          {saving ? 'Saving…' : 'Save'}
        </KitButton>
        <KitButton kind="ghost" onClick={onCancel}>
          Cancel
        </KitButton>
      </div>
    </div>
  );
}

/** The issue form under a unit's card. */
function IssueForm({ onLog, onClose }: { onLog: (issue: string) => Promise<boolean>; onClose: () => void }) {
  const [text, setText] = useState('');
  const [logging, setLogging] = useState(false);
  return (
    <div className={kitStyles.row}>
      <KitInput
        aria-label="Issue"
        placeholder="Describe the issue…"
        value={text}
        onChange={(e) => setText(e.target.value)}
      />
      <KitButton
        disabled={!text.trim() || logging}
        onClick={async () => {
          setLogging(true);
          const done = await onLog(text.trim());
          setLogging(false);
          if (done) onClose();
        }}
      >
        Log issue
      </KitButton>
      <KitButton kind="ghost" aria-label="Close issue form" onClick={onClose}>
        ×
      </KitButton>
    </div>
  );
}

export interface UnitActions {
  save: (unitId: string, form: UnitForm) => Promise<boolean>;
  remove: (unitId: string) => Promise<boolean>;
  logIssue: (unitId: string, issue: string) => Promise<boolean>;
}

/**
 * One unit in the editor: its line and three actions. Which unit is being edited and which has its
 * issue form open is the page's, so only one of each is open at a time.
 */
export function EditableUnitCard({
  unit,
  isOnline,
  editing,
  reporting,
  onEdit,
  onReport,
  actions,
}: {
  unit: Row;
  isOnline: boolean;
  editing: boolean;
  reporting: boolean;
  onEdit: (open: boolean) => void;
  onReport: (open: boolean) => void;
  actions: UnitActions;
}) {
  const [removing, setRemoving] = useState(false);
  const id = textOf(unit.id);
  const label = textOf(unit.label) || 'Unlabeled unit';
  return (
    <li className={styles.sectionCard} aria-label={label}>
      <div className={styles.cardHead}>
        <UnitThumb unit={unit} />
        <strong>{label}</strong>
        <KitButton kind="ghost" title="Edit" aria-label="Edit" onClick={() => onEdit(!editing)}>
          <Icon path={mdiPencilOutline} size={0.7} aria-hidden="true" />
        </KitButton>
        <KitButton
          kind="ghost"
          title="Report maintenance issue"
          aria-label="Report maintenance issue"
          onClick={() => onReport(!reporting)}
        >
          <Icon path={mdiWrenchOutline} size={0.7} aria-hidden="true" />
        </KitButton>
        <KitButton
          kind="ghost"
          title="Remove"
          aria-label="Remove"
          disabled={removing}
          onClick={async () => {
            setRemoving(true);
            await actions.remove(id);
            setRemoving(false);
          }}
        >
          <Icon path={mdiDeleteOutline} size={0.7} aria-hidden="true" />
        </KitButton>
      </div>
      {editing ? (
        <UnitEditForm
          unit={unit}
          isOnline={isOnline}
          onSave={(form) => actions.save(id, form)}
          onCancel={() => onEdit(false)}
        />
      ) : (
        <div className={styles.meta}>
          <UnitStatusChip status={unit.status} />
          <span>{unit.condition ? titleCase(textOf(unit.condition)) : '—'}</span>
          <span>{textOf(unit.location) || 'No location set'}</span>
          <span>{usedText(unit.assignmentCount)}</span>
        </div>
      )}
      {reporting && <IssueForm onLog={(issue) => actions.logIssue(id, issue)} onClose={() => onReport(false)} />}
    </li>
  );
}
