import {
  mdiCalendarClock,
  mdiCalendarWeek,
  mdiDatabaseOutline,
  mdiImageMultipleOutline,
  mdiInformationOutline,
  mdiWrenchOutline,
} from '@mdi/js';
import { useEffect, useMemo, useRef } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { isLocalId } from '@/core/data/changeLog';
import { titleCase } from '@/core/format/textCase';
import { useServerRefresh } from '@/core/sync/hooks/useServerRefresh';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { DetailChip, DetailField, DetailSection } from '@/features/people';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { GET_FACILITY_DETAIL } from '../api/facilities';
import { useLocalFacility } from '../hooks/useLocalFacility';
import { mergeFacility, statusTone, storedFacility, type MergedFacility } from '../utils/facilityRules';
import { AssetDetailMissing, AssetDetailTopBar } from './AssetDetailParts';
import { ImageCarousel } from './ImageCarousel';
import styles from './Facilities.module.css';

type Row = Record<string, unknown>;
const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const objectOf = (value: unknown): Row => (value && typeof value === 'object' ? (value as Row) : {});
const isOn = (value: unknown) => value === true || Number(value) > 0;

/** A fixed booking's first line: day, period and times. */
function fixedSlot(booking: Row): string {
  const period = booking.period === null || booking.period === undefined ? '—' : String(booking.period);
  const times = booking.timeStart ? ` · ${textOf(booking.timeStart)}–${textOf(booking.timeEnd)}` : '';
  return `${titleCase(textOf(booking.day))} · Period ${period}${times}`;
}

function FixedBookingLine({ booking, classNames }: { booking: Row; classNames: readonly string[] }) {
  const subject = objectOf(booking.subject);
  const teacher = objectOf(booking.teacher);
  const level = objectOf(objectOf(booking.class).class);
  const parts = [
    textOf(booking.event) || textOf(booking.type) || 'Booking',
    textOf(subject.name),
    [textOf(teacher.firstName), textOf(teacher.lastName)].filter(Boolean).join(' '),
    level.id ? classLevelName(level.classNum as number, classNames as string[]) : '',
  ].filter(Boolean);
  return (
    <li>
      <strong>{fixedSlot(booking)}</strong>
      <div className={styles.hint}>{parts.join(' · ')}</div>
    </li>
  );
}

function AvailabilitySection({ shown }: { shown: MergedFacility }) {
  const { classNames } = useEducationSystemLevels();
  return (
    <DetailSection icon={mdiCalendarWeek} title="Weekly Availability">
      {shown.facilityAvailability.length ? (
        <div className={styles.tags}>
          {shown.facilityAvailability.map((entry, i) => {
            const periods = Number(entry.availablePeriods ?? 0);
            return (
              <DetailChip key={`${textOf(entry.day)}-${i}`} tone="teal">
                {titleCase(textOf(entry.day))} · {periods} {periods === 1 ? 'period' : 'periods'}
              </DetailChip>
            );
          })}
        </div>
      ) : (
        <p className={styles.muted}>No weekly availability configured</p>
      )}
      <h4>Recurring (fixed) bookings</h4>
      {shown.fixedBookings.length ? (
        <ul className={styles.list}>
          {shown.fixedBookings.map((booking, i) => (
            <FixedBookingLine key={i} booking={booking} classNames={classNames} />
          ))}
        </ul>
      ) : (
        <p className={styles.muted}>No recurring bookings</p>
      )}
    </DetailSection>
  );
}

function BookingsSection({ bookings }: { bookings: Row[] }) {
  return (
    <DetailSection icon={mdiCalendarClock} title="Upcoming & Recent Bookings">
      {bookings.length ? (
        <ul className={styles.list}>
          {bookings.slice(0, 10).map((booking, i) => (
            <li key={textOf(booking.id) || i}>
              <strong>{textOf(booking.title)}</strong>
              <div className={styles.hint}>
                {formatDate(textOf(booking.startDate))}
                {booking.startTime ? ` · ${textOf(booking.startTime)}` : ''}
              </div>
            </li>
          ))}
        </ul>
      ) : (
        <p className={styles.muted}>No bookings recorded</p>
      )}
    </DetailSection>
  );
}

function MaintenanceSection({ logs }: { logs: Row[] }) {
  return (
    <DetailSection icon={mdiWrenchOutline} title="Maintenance History">
      {logs.length ? (
        <ul className={styles.list}>
          {logs.map((log, i) => (
            <li key={textOf(log.id) || i}>
              <strong>{textOf(log.issue)}</strong>
              <div className={styles.hint}>
                {titleCase(textOf(log.status))}
                {log.dateReported ? ` · Reported ${formatDate(textOf(log.dateReported))}` : ''}
              </div>
            </li>
          ))}
        </ul>
      ) : (
        <p className={styles.muted}>No maintenance history</p>
      )}
    </DetailSection>
  );
}

/** One facility: the local copy merged with the server's, its week, bookings and repairs. */
export function AdminFacilityDetail() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const local = useLocalFacility(id);
  // A facility made here lives under a local id until its push; the server has nothing to say of it.
  const server = useServerRefresh<{ facility?: Row | null }>(GET_FACILITY_DETAIL, {
    id,
    store: 'facilities',
    dataKey: 'facility',
    pickForDB: storedFacility,
    skip: !id || isLocalId(id),
  });
  const serverRow = server.data?.facility ?? null;
  const shown = useMemo(() => mergeFacility(local.row, serverRow), [local.row, serverRow]);
  const isOnline = server.isOnline;

  // Once the server has answered, the page reads the local copy again: the answer was stored in it.
  const answered = useRef<unknown>(null);
  const { reload } = local;
  useEffect(() => {
    if (!serverRow || answered.current === serverRow) return;
    answered.current = serverRow;
    void reload();
  }, [serverRow, reload]);

  if (!id) return <p>No facility was specified.</p>;
  if (!shown) {
    return (
      <AssetDetailMissing noun="facility" loading={local.loading || (isOnline && server.loading)} isOnline={isOnline} />
    );
  }

  const refresh = () => {
    void reload();
    if (isOnline && !isLocalId(id)) void server.refetch().catch(() => undefined);
  };
  const school = objectOf(shown.school);
  const images = shown.images.map(String);
  const available = isOn(shown.isAvailable);
  return (
    <div className={styles.page}>
      <AssetDetailTopBar server={server} onRefresh={refresh} onEdit={() => navigate(adminLinks.editFacility(id))} />
      {shown.deleted && (
        <p className={styles.error} role="status">
          This facility has been soft-deleted.
        </p>
      )}
      <header className={styles.topBar}>
        <div>
          <h1 className={styles.title}>{textOf(shown.name)}</h1>
          <p className={styles.hint}>
            {shown.type ? titleCase(textOf(shown.type)) : 'Facility'}
            {school.name ? ` · ${textOf(school.name)}` : ''}
          </p>
          <div className={styles.tags} aria-label="Facility state">
            <DetailChip tone={statusTone(shown.status)}>{textOf(shown.status)}</DetailChip>
            <DetailChip tone={available ? 'green' : 'red'}>{available ? 'Available' : 'Unavailable'}</DetailChip>
            {isOn(shown.shared) && <DetailChip tone="teal">Shared</DetailChip>}
          </div>
        </div>
        <DetailField label="Total bookings" value={shown.bookingCount} />
      </header>
      <DetailSection icon={mdiInformationOutline} title="Details">
        <div className={styles.grid}>
          <DetailField label="Facility ID" value={shown.id} mono />
          <DetailField label="Description" value={textOf(shown.description)} />
          <DetailField label="Capacity" value={textOf(shown.capacity)} />
          <DetailField label="Location" value={textOf(shown.location)} />
          <DetailField label="Group" value={textOf(shown.group)} />
        </div>
        <h4>Features</h4>
        {shown.features.length ? (
          <div className={styles.tags}>
            {shown.features.map((feature) => (
              <span key={String(feature)} className={styles.tag}>
                {String(feature)}
              </span>
            ))}
          </div>
        ) : (
          <p className={styles.muted}>No features listed</p>
        )}
      </DetailSection>
      {images.length > 0 && (
        <DetailSection icon={mdiImageMultipleOutline} title="Images">
          <ImageCarousel images={images} ownerId={id} label="Facility images" altPrefix="Facility image" />
        </DetailSection>
      )}
      <AvailabilitySection shown={shown} />
      <BookingsSection bookings={shown.bookings} />
      <MaintenanceSection logs={shown.maintenanceLogs} />
      <DetailSection icon={mdiDatabaseOutline} title="System">
        <div className={styles.grid}>
          <DetailField label="Record ID" value={shown.id} mono />
          <DetailField label="Last updated" value={formatDate(textOf(shown.updatedAt))} />
        </div>
      </DetailSection>
    </div>
  );
}
