import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { useParams } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { isLocalId } from '@/core/data/changeLog';
import { titleCase } from '@/core/format/textCase';
import { KitBadge, KitButton, KitSelect, kitStyles } from '@/core/ui/compact/kit';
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
import { AssetImagesPart, EditPart, EditPartActions, usePartEditor, type SaveAssetChanges } from './AssetEditParts';
import { FacilityFields, STATUS_OPTIONS } from './FacilityFields';
import { FeatureTags } from './FeatureTags';
import styles from './Facilities.module.css';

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

function StatusPart({ row, save }: { row: FacilityRecord; save: SaveAssetChanges }) {
  const editor = usePartEditor();
  const [status, setStatus] = useState('AVAILABLE');
  const current = textOf(row.status);
  return (
    <EditPart title="Status">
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
    </EditPart>
  );
}

function DetailsPart({ row, save }: { row: FacilityRecord; save: SaveAssetChanges }) {
  const editor = usePartEditor();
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
    <EditPart
      title="Details"
      action={<EditPartActions editor={editor} onEdit={() => editor.setOpen(true)} onSave={() => void submit()} />}
    >
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
      <FacilityFields form={editor.open ? form : stored} onChange={setForm} readOnly={!editor.open} />
    </EditPart>
  );
}

function FeaturesPart({ row, save }: { row: FacilityRecord; save: SaveAssetChanges }) {
  const editor = usePartEditor();
  const features = listOf(row.features);
  const [draft, setDraft] = useState<string[]>([]);
  return (
    <EditPart
      title="Features"
      action={
        <EditPartActions
          editor={editor}
          onEdit={() => {
            setDraft(features);
            editor.setOpen(true);
          }}
          onSave={() => void editor.run(() => save({ features: draft }, 'Features updated'))}
        />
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
    </EditPart>
  );
}

/** Changes one facility, part by part: its status, details, features, lesson times and pictures. */
export function AdminEditFacility() {
  const { id = '' } = useParams();
  const client = useApolloClient();
  const { row, loading, reload } = useLocalFacility(id, { fetchWhenMissing: true });
  const { save, isOnline } = useOfflineSave({ store: 'facilities', reload });

  const saveChanges = useCallback<SaveAssetChanges>(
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
      <EditPart title="Lesson availability">
        <FacilityAvailabilityPanel facilityId={id} />
      </EditPart>
      <AssetImagesPart images={listOf(row.images)} save={saveChanges} offlineNote={!isOnline} />
    </div>
  );
}
