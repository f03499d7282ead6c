import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitInput } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { RouteMap, RouteMapLegend } from '@/core/ui/maps/RouteMap';
import { GET_TRANSPORT_STATS, type TransportStatsAnswer } from '../api/transport';
import {
  VEHICLE_STATUS_TONES,
  fleetFigures,
  fleetMarkers,
  matchesVehicleSearch,
  statusText,
  unplacedNote,
  vehicleCardNotes,
  vehicleLabel,
  vehicleLine,
  type VehicleRow,
} from '../utils/transportRules';
import styles from './Transport.module.css';

/** The fleet: its figures, a map of where each vehicle last reported, and a card per vehicle. */
export function AdminTransportDashboard() {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const { items: vehicles, loading } = useLoadFromDB<VehicleRow>({
    store: 'transportation_with_details',
    pageSize: 300,
  });
  const stats = useQuery<TransportStatsAnswer>(GET_TRANSPORT_STATS, {
    variables: { schoolId },
    skip: !isOnline || !schoolId,
    fetchPolicy: 'network-only',
    errorPolicy: 'all',
  });
  const answered = isOnline && !stats.error ? stats.data?.transportStats : null;
  const figures = fleetFigures(vehicles, answered);
  const [search, setSearch] = useState('');
  const shown = vehicles.filter((vehicle) => matchesVehicleSearch(vehicle, search));

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Transport {!isOnline && <KitBadge tone="warn">Offline</KitBadge>}</h1>
          <p className={styles.muted}>Fleet, drivers, and live trips</p>
        </div>
        <KitButton onClick={() => navigate(adminLinks.newVehicle())}>Add vehicle</KitButton>
      </header>
      <dl className={styles.figures}>
        <Figure label="Total vehicles" value={figures.total} />
        <Figure label="Available" value={figures.available} tone="ok" />
        <Figure label="In service" value={figures.inService} tone="teal" />
        <Figure label="Maintenance" value={figures.maintenance} tone="warn" />
        <Figure label="Active trips" value={figures.activeTrips} />
        {figures.distance !== null && <Figure label="Distance (30d)" value={`${Math.round(figures.distance)} km`} />}
      </dl>
      <KitInput
        type="search"
        placeholder="Search by name, plate, or route…"
        value={search}
        onChange={(event) => setSearch(event.target.value)}
      />
      {shown.length > 0 && <FleetMap vehicles={shown} isOnline={isOnline} />}
      {loading && vehicles.length === 0 ? (
        <Spinner />
      ) : shown.length === 0 ? (
        <p className={styles.muted}>{search.trim() ? 'No vehicles match your search.' : 'No vehicles yet.'}</p>
      ) : (
        <ul className={styles.list} aria-label="Vehicles">
          {shown.map((vehicle) => (
            <li key={vehicle.id}>
              <VehicleCard vehicle={vehicle} onOpen={() => navigate(adminLinks.vehicle(vehicle.id))} />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Figure({ label, value, tone }: { label: string; value: number | string; tone?: 'ok' | 'teal' | 'warn' }) {
  return (
    <div className={tone ? `${styles.figure} ${styles[tone]}` : styles.figure}>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function FleetMap({ vehicles, isOnline }: { vehicles: readonly VehicleRow[]; isOnline: boolean }) {
  const navigate = useNavigate();
  const { markers, unplaced } = fleetMarkers(vehicles);
  return (
    <section className={styles.section} aria-label="Fleet map">
      <h2>Fleet map</h2>
      {markers.length === 0 ? (
        <p className={styles.muted}>
          No vehicle has reported a GPS position yet. Positions appear here once drivers&apos; apps start sending them
          during trips.
        </p>
      ) : (
        <>
          <RouteMap
            markers={markers.map((marker) => ({ ...marker, onOpen: () => navigate(adminLinks.vehicle(marker.id)) }))}
          />
          <RouteMapLegend parked="Parked" moving="On a trip" />
          {unplaced > 0 && <p className={styles.muted}>{unplacedNote(unplaced)}</p>}
          {!isOnline && <p className={styles.muted}>Offline: the map background may not load.</p>}
        </>
      )}
    </section>
  );
}

function VehicleCard({ vehicle, onOpen }: { vehicle: VehicleRow; onOpen: () => void }) {
  const notes = vehicleCardNotes(vehicle);
  return (
    <button type="button" className={styles.card} onClick={onOpen}>
      <span className={styles.cardBody}>
        <strong>
          {vehicleLabel(vehicle)}{' '}
          <KitBadge tone={VEHICLE_STATUS_TONES[vehicle.status ?? ''] ?? 'muted'}>{statusText(vehicle.status)}</KitBadge>
        </strong>
        <span className={styles.muted}>{vehicleLine(vehicle)}</span>
      </span>
      <span className={styles.side}>
        {notes.map((note) => (
          <span key={note} className={note === 'Needs attention' ? styles.attention : undefined}>
            {note}
          </span>
        ))}
      </span>
    </button>
  );
}
