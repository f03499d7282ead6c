import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useReadSettled } from '../hooks/useReadSettled';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { RouteMap } from '@/core/ui/maps/RouteMap';
import { DELETE_TRANSPORTATION } from '../api/transport';
import {
  TRIP_STATUS_TONES,
  VEHICLE_STATUS_TONES,
  calendarDate,
  movementsOf,
  personName,
  reportTime,
  statusText,
  vehicleLabel,
  vehicleLine,
  vehicleTrail,
  type Movement,
  type MovementRow,
  type PersonRef,
  type VehicleRow,
} from '../utils/transportRules';
import styles from './Transport.module.css';

interface TripRow {
  id: string;
  purpose?: string | null;
  route?: string | null;
  startTime?: string | null;
  endTime?: string | null;
  driver?: PersonRef | null;
  distance?: number | null;
  passengerCount?: number | null;
  issuesReported?: string | null;
  status?: string | null;
}

const DASH = '—';
const MOVEMENT_LOG_SIZE = 15;

/** One vehicle of the fleet: where it is, its trail, details, staff, recent trips and movements. */
export function AdminTransport() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const read = useLoadFromDB<VehicleRow>({ store: 'transportation_with_details', id, enabled: !!id });
  const vehicle = read.items.find((row) => row.id === id) ?? null;
  const settled = useReadSettled(read.loading);
  const movementRows = useLoadFromDB<MovementRow>({
    store: 'vehicle_movements',
    filters: { vehicleId: id },
    orderBy: 'timestamp_val DESC',
    pageSize: 200,
    enabled: !!id,
  });
  const trips = useLoadFromDB<TripRow>({
    store: 'trip_sessions_with_details',
    filters: { vehicleId: id },
    orderBy: 'start_time DESC',
    pageSize: 20,
    enabled: !!id,
  });

  if (!vehicle) {
    if (!settled) return <Spinner message="Loading vehicle…" />;
    return (
      <div className={styles.page}>
        <p>This vehicle could not be found on this device.</p>
        <KitButton kind="ghost" onClick={() => navigate(adminLinks.assetTransport())}>
          Back to transport
        </KitButton>
      </div>
    );
  }

  const movements = movementsOf(movementRows.items);
  const assignments = Array.isArray(vehicle.activeAssignments) ? vehicle.activeAssignments : [];
  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>
            {vehicleLabel(vehicle)}
            <KitBadge tone={VEHICLE_STATUS_TONES[vehicle.status ?? ''] ?? 'muted'}>
              {statusText(vehicle.status)}
            </KitBadge>
          </h1>
          <p className={styles.muted}>{vehicleLine(vehicle)}</p>
        </div>
        <VehicleActions id={vehicle.id} isOnline={isOnline} />
      </header>
      <Location vehicle={vehicle} movements={movements} isOnline={isOnline} />
      <section className={styles.section} aria-label="Details">
        <h2>Details</h2>
        <dl className={styles.details}>
          <Detail label="Registration" value={vehicle.registrationNumber} />
          <Detail label="Seats" value={vehicle.seatingCapacity} />
          <Detail label="Route" value={vehicle.route} />
          <Detail
            label="Odometer"
            value={
              typeof vehicle.odometerReading === 'number'
                ? `${Math.round(vehicle.odometerReading).toLocaleString()} km`
                : null
            }
          />
          <Detail label="Last inspection" value={calendarDate(vehicle.lastInspectionDate)} />
          <Detail label="Completed trips" value={vehicle.completedTripCount ?? 0} />
          <Detail label="Open maintenance issues" value={vehicle.openMaintenanceCount ?? 0} />
        </dl>
      </section>
      <section className={styles.section} aria-label="Assigned staff">
        <h2>Assigned staff</h2>
        {assignments.length === 0 ? (
          <p className={styles.muted}>Nobody is assigned to this vehicle.</p>
        ) : (
          <ul className={styles.list}>
            {assignments.map((person) => (
              <li key={person.id ?? person.staffId} className={styles.row}>
                <span>{personName(person)}</span>
                <span className={styles.muted}>{titleCase(person.role ?? '')}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
      <section className={styles.section} aria-label="Recent trips">
        <h2>Recent trips</h2>
        {trips.items.length === 0 ? (
          <p className={styles.muted}>No trips recorded yet.</p>
        ) : (
          <ul className={styles.list}>
            {trips.items.map((trip) => (
              <TripLine key={trip.id} trip={trip} />
            ))}
          </ul>
        )}
      </section>
      <section className={styles.section} aria-label="Movement log">
        <h2>Movement log</h2>
        {movements.length === 0 ? (
          <p className={styles.muted}>No movements recorded yet.</p>
        ) : (
          <ul className={styles.list}>
            {movements.slice(0, MOVEMENT_LOG_SIZE).map((movement) => (
              <li key={movement.id} className={styles.row}>
                <span>
                  {movement.event ? titleCase(movement.event) : 'Update'}
                  {movement.description ? ` · ${movement.description}` : ''}
                </span>
                <span className={styles.muted}>{reportTime(movement.timestamp)}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

function Detail({ label, value }: { label: string; value: string | number | null | undefined }) {
  return (
    <div>
      <dt>{label}</dt>
      <dd>{value === null || value === undefined || value === '' ? DASH : value}</dd>
    </div>
  );
}

function Location({ vehicle, movements, isOnline }: { vehicle: VehicleRow; movements: Movement[]; isOnline: boolean }) {
  const { last, trail } = vehicleTrail(movements, vehicle.currentTrip?.startTime);
  return (
    <section className={styles.section} aria-label="Location">
      <h2>Location</h2>
      {!last ? (
        <p className={styles.muted}>
          This vehicle hasn&apos;t reported a GPS position yet. Its position appears here once the driver&apos;s app
          starts sending it during a trip.
        </p>
      ) : (
        <>
          <p className={styles.muted}>
            {vehicle.currentTrip ? 'On a trip. ' : ''}
            Last reported {reportTime(last.timestamp)}
            {last.description ? ` at ${last.description}` : ''}.
            {!isOnline && " You're offline, so the map background may not load."}
          </p>
          <RouteMap
            markers={[
              {
                id: vehicle.id,
                label: vehicleLabel(vehicle),
                sublabel: last.event ? titleCase(last.event) : '',
                position: last.position!,
                moving: Boolean(vehicle.currentTrip),
                timestamp: last.timestamp,
              },
            ]}
            trail={trail}
          />
        </>
      )}
    </section>
  );
}

function TripLine({ trip }: { trip: TripRow }) {
  const driver = personName(trip.driver);
  const parts = [
    reportTime(trip.startTime),
    trip.endTime ? ` – ${reportTime(trip.endTime)}` : '',
    driver ? ` · ${driver}` : '',
    typeof trip.distance === 'number' ? ` · ${Math.round(trip.distance)} km` : '',
    typeof trip.passengerCount === 'number' ? ` · ${trip.passengerCount} passengers` : '',
  ];
  return (
    <li className={styles.row}>
      <span className={styles.cardBody}>
        <strong>{trip.purpose || trip.route || 'Trip'}</strong>
        <span className={styles.muted}>{parts.join('')}</span>
        {trip.issuesReported && <span>Issue: {trip.issuesReported}</span>}
      </span>
      <KitBadge tone={TRIP_STATUS_TONES[trip.status ?? ''] ?? 'muted'}>{statusText(trip.status)}</KitBadge>
    </li>
  );
}

/** "Edit", and "Delete" (online only) with its confirmation. */
function VehicleActions({ id, isOnline }: { id: string; isOnline: boolean }) {
  const client = useApolloClient();
  const navigate = useNavigate();
  const show = useNotify();
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);

  const remove = async () => {
    setDeleting(true);
    try {
      const answer = await client.mutate<{ deleteTransportation: { success: boolean; message: string | null } }>({
        mutation: DELETE_TRANSPORTATION,
        variables: { id },
      });
      if (answer.data?.deleteTransportation?.success !== true) throw new Error('Could not delete the vehicle.');
    } catch (error) {
      show('error', errorText(error, 'Could not delete the vehicle.'));
      setDeleting(false);
      setConfirming(false);
      return;
    }
    // The server no longer has it: whatever was queued for it is settled with it.
    await DB.removeMany('transportation', [id]).catch(() => undefined);
    show('success', 'Vehicle removed');
    navigate(adminLinks.assetTransport());
  };

  if (confirming)
    return (
      <div className={styles.actions}>
        <KitButton kind="danger" disabled={deleting} onClick={() => void remove()}>
          {deleting ? 'Deleting…' : 'Yes, delete'}
        </KitButton>
        <KitButton kind="ghost" disabled={deleting} onClick={() => setConfirming(false)}>
          Cancel
        </KitButton>
      </div>
    );
  return (
    <div className={styles.actions}>
      <KitButton kind="ghost" onClick={() => navigate(adminLinks.editVehicle(id))}>
        Edit
      </KitButton>
      <KitButton
        kind="danger"
        disabled={!isOnline}
        title={isOnline ? undefined : 'Connect to the internet to delete'}
        onClick={() => setConfirming(true)}
      >
        Delete
      </KitButton>
    </div>
  );
}
