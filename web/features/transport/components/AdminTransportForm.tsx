import { useApolloClient } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { isLocalId } from '@/core/data/changeLog';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { KitButton, KitField, KitInput, KitSelect, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { CREATE_TRANSPORTATION, UPDATE_TRANSPORTATION, type TransportationAnswer } from '../api/transport';
import { useReadSettled } from '../hooks/useReadSettled';
import {
  VEHICLE_STATUSES,
  statusText,
  vehicleFormValues,
  vehicleFromForm,
  type VehicleFormValues,
  type VehicleRow,
} from '../utils/transportRules';
import styles from './Transport.module.css';

type Answers = { createTransportation?: TransportationAnswer; updateTransportation?: TransportationAnswer };

/** A vehicle made on this computer: a random UUID where the web view has one. */
const newVehicleId = () => globalThis.crypto?.randomUUID?.() ?? newLocalId();

/** Adds a vehicle, or edits the one the address names; saves offline too. */
export function AdminTransportForm() {
  const { id = '' } = useParams();
  const editing = Boolean(id);
  const navigate = useNavigate();
  const client = useApolloClient();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const read = useLoadFromDB<VehicleRow & { description?: string | null }>({
    store: 'transportation',
    id,
    enabled: editing,
  });
  const stored = read.items.find((row) => row.id === id) ?? null;
  const settled = useReadSettled(read.loading);
  const { save } = useOfflineSave({ store: 'transportation' });
  const [values, setValues] = useState<VehicleFormValues>(() => vehicleFormValues(null));
  const [problem, setProblem] = useState('');
  const [saving, setSaving] = useState(false);

  // Filled once per vehicle, so a reload after a sync does not overwrite what is being typed.
  const filledFor = useRef('');
  useEffect(() => {
    if (stored && filledFor.current !== stored.id) {
      filledFor.current = stored.id;
      setValues(vehicleFormValues(stored));
    }
  }, [stored]);

  if (editing && !stored) {
    if (!settled) return <Spinner message="Loading vehicle…" />;
    return <p className={styles.page}>This vehicle could not be found on this device.</p>;
  }

  const set = (field: keyof VehicleFormValues) => (event: { target: { value: string } }) =>
    setValues((current) => ({ ...current, [field]: event.target.value }));

  const submit = async () => {
    const made = vehicleFromForm(values);
    if ('problem' in made) {
      setProblem(made.problem);
      return;
    }
    setProblem('');
    const { vehicle } = made;
    const localId = id || newVehicleId();
    const fromAnswer = (answer: TransportationAnswer | undefined): DataRecord | null =>
      answer?.id
        ? {
            id: answer.id,
            name: answer.name,
            registrationNumber: answer.registrationNumber,
            seatingCapacity: answer.seatingCapacity,
            route: answer.route,
            status: answer.status,
            lastInspectionDate: answer.lastInspectionDate,
            odometerReading: answer.odometerReading,
            description: answer.description,
            school: schoolId,
          }
        : null;
    setSaving(true);
    const kept = await save<Answers>({
      // A vehicle not yet pushed is unknown to the server: its changes join the queued record.
      mutate:
        editing && isLocalId(id)
          ? undefined
          : () =>
              client.mutate<Answers>({
                mutation: editing ? UPDATE_TRANSPORTATION : CREATE_TRANSPORTATION,
                variables: { input: editing ? { id, ...vehicle } : { ...vehicle, school: schoolId } },
                errorPolicy: 'all',
              }),
      pickRecord: (data) => fromAnswer(editing ? data?.updateTransportation : data?.createTransportation),
      localRecord: { id: localId, ...vehicle, school: schoolId },
      successMessage: editing ? 'Vehicle updated' : `${vehicle.name} added`,
    });
    setSaving(false);
    if (kept === false) return;
    const savedId = editing ? id : typeof kept === 'object' && kept.id ? String(kept.id) : '';
    navigate(savedId ? adminLinks.vehicle(savedId) : adminLinks.assetTransport());
  };

  return (
    <div className={styles.page}>
      <header>
        <h1 className={styles.title}>{editing ? 'Edit vehicle' : 'Add a vehicle'}</h1>
        <p className={styles.muted}>Buses and other vehicles the school runs.</p>
      </header>
      <form
        className={styles.form}
        // The form's own checks say what is wrong, in its words.
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          if (!saving) void submit();
        }}
      >
        <KitField label="Name *">
          <KitInput value={values.name} onChange={set('name')} placeholder="e.g. School Bus 1" autoFocus />
        </KitField>
        <KitField label="Registration number *">
          <KitInput
            value={values.registrationNumber}
            onChange={set('registrationNumber')}
            placeholder="e.g. LAG-234-KJA"
          />
        </KitField>
        <KitField label="Seats *">
          <KitInput type="number" min={1} value={values.seats} onChange={set('seats')} />
        </KitField>
        <KitField label="Status">
          <KitSelect
            value={values.status}
            onChange={set('status')}
            options={VEHICLE_STATUSES.map((status) => [status, statusText(status)] as const)}
          />
        </KitField>
        <KitField label="Route">
          <KitInput value={values.route} onChange={set('route')} placeholder="e.g. Lekki - School Campus" />
        </KitField>
        <KitField label="Odometer (km)">
          <KitInput type="number" min={0} value={values.odometer} onChange={set('odometer')} />
        </KitField>
        <KitField label="Last inspection">
          <KitInput type="date" value={values.lastInspection} onChange={set('lastInspection')} />
        </KitField>
        <div className={styles.wide}>
          <KitField label="Description">
            <KitTextArea value={values.description} onChange={set('description')} />
          </KitField>
        </div>
        {problem && (
          <p className={`${styles.problem} ${styles.wide}`} role="alert">
            {problem}
          </p>
        )}
        <div className={`${styles.actions} ${styles.wide}`}>
          <KitButton kind="ghost" disabled={saving} onClick={() => navigate(-1)}>
            Cancel
          </KitButton>
          <button type="submit" className={`${kitStyles.btn} ${kitStyles['btn-primary']}`} disabled={saving}>
            {saving ? 'Saving…' : editing ? 'Save changes' : 'Add vehicle'}
          </button>
        </div>
      </form>
    </div>
  );
}
