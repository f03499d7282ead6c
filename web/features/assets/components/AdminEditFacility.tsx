import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState, type ReactNode } from 'react';
import { useParams } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { isLocalId } from '@/core/data/changeLog';
import { titleCase } from '@/core/format/textCase';
import { KitBadge, KitButton, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import { FacilityAvailabilityPanel } from '@/features/timetable';
import { UPDATE_FACILITY_PROFILE, type FacilityAnswers } from '../api/facilities';
import { useLocalFacility } from '../hooks/useLocalFacility';
import {
  CAPACITY_ERROR,
  parseCapacity,
  profileFields,
  statusChange,
  storedFacility,
  type FacilityForm,
  type FacilityRecord,
} from '../utils/facilityRules';
import { FacilityFields, STATUS_OPTIONS } from './FacilityFields';
import { FacilityImages } from './FacilityImages';
import { FeatureTags } from './FeatureTags';
import styles from './Facilities.module.css';

type Save = (changes: Record<string, unknown>, message: string) => Promise<boolean>;

const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const listOf = (value: unknown) => (Array.isArray(value) ? value.map(String) : []);
const isOn = (value: unknown) => value === true || Number(value) > 0;

function formOf(row: FacilityRecord): FacilityForm {
  return {
    name: textOf(row.name),
    type: textOf(row.type),
    capacity: textOf(row.capacity),
    location: textOf(row.location),
    group: textOf(row.group ?? row.groupName),
    status: textOf(row.status),
    shared: isOn(row.shared),
    description: textOf(row.description),
  };
}

/** A part of the page with its title, an optional Edit and its own body. */
function Part({ title, action, children }: { title: string; action?: ReactNode; children: ReactNode }) {
  return (
    <section className={styles.sectionCard} aria-label={title}>
      <div className={kitStyles.row}>
        <h2 className={styles.title}>{title}</h2>
        {action}
      </div>
      {children}
    </section>
  );
}

/** A part's save: open while it runs, closed only when the save went through. */
function useEditor() {
  const [open, setOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const run = async (work: () => Promise<boolean>) => {
    setSaving(true);
    const done = await work();
    setSaving(false);
    if (done) setOpen(false);
  };
  return { open, setOpen, saving, run };
}

function StatusPart({ row, save }: { row: FacilityRecord; save: Save }) {
  const editor = useEditor();
  const [status, setStatus] = useState('AVAILABLE');
  const current = textOf(row.status);
  return (
    <Part title="Status">
      <div className={kitStyles.row}>
        <KitBadge>{current ? titleCase(current) : 'Unknown'}</KitBadge>
        {!editor.open ? (
          <KitButton
            kind="ghost"
            onClick={() => {
              setStatus(current || 'AVAILABLE');
              editor.setOpen(true);
            }}
          >
            Change status
          </KitButton>
        ) : (
          <>
            <KitSelect
              aria-label="Status"
              options={STATUS_OPTIONS}
              value={status}
              onChange={(e) => setStatus(e.target.value)}
            />
            <KitButton
              disabled={editor.saving}
              onClick={() => void editor.run(() => save(statusChange(status), 'Status updated'))}
            >
              {editor.saving ? 'Saving…' : 'Save'}
            </KitButton>
            <KitButton kind="ghost" onClick={() => editor.setOpen(false)}>
              Cancel
            </KitButton>
          </>
        )}
      </div>
    </Part>
  );
}

function DetailsPart({ row, save }: { row: FacilityRecord; save: Save }) {
  const editor = useEditor();
  const stored = formOf(row);
  const [form, setForm] = useState(stored);
  const [error, setError] = useState('');
  const storedKey = JSON.stringify(stored);
  useEffect(() => {
    if (!editor.open) setForm(stored);
  }, [storedKey, editor.open]); // eslint-disable-line react-hooks/exhaustive-deps

  const submit = () =>
    editor.run(async () => {
      if (parseCapacity(form.capacity).error) {
        setError(CAPACITY_ERROR);
        return false;
      }
      setError('');
      const { status: _status, ...fields } = profileFields(form);
      return save(fields, 'Profile updated');
    });

  return (
    <Part
      title="Details"
      action={
        editor.open ? (
          <div className={styles.actions}>
            <KitButton disabled={editor.saving} onClick={() => void submit()}>
              {editor.saving ? 'Saving…' : 'Save'}
            </KitButton>
            <KitButton kind="ghost" onClick={() => editor.setOpen(false)}>
              Cancel
            </KitButton>
          </div>
        ) : (
          <KitButton kind="ghost" onClick={() => editor.setOpen(true)}>
            Edit
          </KitButton>
        )
      }
    >
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
      <FacilityFields form={editor.open ? form : stored} onChange={setForm} readOnly={!editor.open} />
    </Part>
  );
}

function FeaturesPart({ row, save }: { row: FacilityRecord; save: Save }) {
  const editor = useEditor();
  const features = listOf(row.features);
  const [draft, setDraft] = useState<string[]>([]);
  return (
    <Part
      title="Features"
      action={
        editor.open ? (
          <div className={styles.actions}>
            <KitButton
              disabled={editor.saving}
              onClick={() => void editor.run(() => save({ features: draft }, 'Features updated'))}
            >
              {editor.saving ? 'Saving…' : 'Save'}
            </KitButton>
            <KitButton kind="ghost" onClick={() => editor.setOpen(false)}>
              Cancel
            </KitButton>
          </div>
        ) : (
          <KitButton
            kind="ghost"
            onClick={() => {
              setDraft(features);
              editor.setOpen(true);
            }}
          >
            Edit
          </KitButton>
        )
      }
    >
      {editor.open ? (
        <FeatureTags features={draft} onChange={setDraft} />
      ) : features.length ? (
        <div className={styles.tags}>
          {features.map((feature) => (
            <span key={feature} className={styles.tag}>
              {feature}
            </span>
          ))}
        </div>
      ) : (
        <p className={styles.muted}>No features listed</p>
      )}
    </Part>
  );
}

function ImagesPart({ row, save, isOnline }: { row: FacilityRecord; save: Save; isOnline: boolean }) {
  const images = listOf(row.images);
  const [busy, setBusy] = useState(false);
  const change = async (next: string[], message: string) => {
    setBusy(true);
    await save({ images: next }, message);
    setBusy(false);
  };
  return (
    <Part title={`Images (${images.length})`}>
      {!isOnline && (
        <Info text="You're offline — image changes are saved locally and will sync when you're back online." />
      )}
      <FacilityImages
        images={images}
        busy={busy}
        onAdd={(address) => void change([...images, address], 'Image added')}
        onRemove={(address) =>
          void change(
            images.filter((image) => image !== address),
            'Image removed',
          )
        }
      />
    </Part>
  );
}

/** Changes one facility, part by part: its status, details, features, lesson times and pictures. */
export function AdminEditFacility() {
  const { id = '' } = useParams();
  const client = useApolloClient();
  const { row, loading, reload } = useLocalFacility(id, { fetchWhenMissing: true });
  const { save, isOnline } = useOfflineSave({ store: 'facilities', reload });

  const saveChanges = useCallback<Save>(
    async (changes, message) => {
      // A facility not yet pushed is unknown to the server: its changes join the queued record.
      const online = !isLocalId(id);
      const kept = await save<FacilityAnswers>({
        mutate: online
          ? (withLinks) =>
              client.mutate({
                mutation: UPDATE_FACILITY_PROFILE,
                variables: { input: withLinks({ id, ...changes }) },
                errorPolicy: 'all',
              })
          : undefined,
        pickRecord: (data) => storedFacility(data?.updateFacility),
        localRecord: { id, ...changes },
        successMessage: message,
      });
      return kept !== false;
    },
    [client, id, save],
  );

  if (!id) return <p>No facility was specified.</p>;
  if (!row) return loading ? <Spinner message="Loading facility…" /> : <p>This facility could not be found.</p>;

  return (
    <div className={styles.page}>
      <header>
        <h1 className={styles.title}>Editing {textOf(row.name)}</h1>
        <p className={styles.hint}>{Number(row.bookingCount ?? 0)} total bookings recorded</p>
      </header>
      <StatusPart row={row} save={saveChanges} />
      <DetailsPart row={row} save={saveChanges} />
      <FeaturesPart row={row} save={saveChanges} />
      <Part title="Lesson availability">
        <FacilityAvailabilityPanel facilityId={id} />
      </Part>
      <ImagesPart row={row} save={saveChanges} isOnline={isOnline} />
    </div>
  );
}
