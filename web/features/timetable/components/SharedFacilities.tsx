import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { facilityLessonTimesOf } from '../utils/availability';
import { facilitySummary } from '../utils/availabilityEditor';
import { FacilityAvailabilityPanel } from './FacilityAvailabilityPanel';
import styles from './Availability.module.css';

type FacilityRecord = Record<string, unknown> & { id: string; name?: string; location?: string; _deleted?: unknown };

/** Every facility's lesson times, one opened at a time. */
export function SharedFacilities() {
  const { items, loading, reload } = useLoadFromDB<FacilityRecord>({ store: 'facilities', pageSize: 500 });
  const [open, setOpen] = useState<string | null>(null);
  const facilities = items
    .filter((f) => !f._deleted)
    .sort((a, b) => String(a.name ?? '').localeCompare(String(b.name ?? '')));

  return (
    <div className={styles.page}>
      <h1>Facility Availability</h1>
      <p className={styles.note} role="note">
        Set when each facility can be used for lessons. A facility left on “Any period” can be picked for any period it
        isn&apos;t already booked. Class teachers only see a facility for the periods it is open and free.
      </p>
      {loading && facilities.length === 0 ? (
        <p>Loading facilities…</p>
      ) : facilities.length === 0 ? (
        <p>No facilities yet. Add them under Assets → Facilities.</p>
      ) : (
        facilities.map((facility) => {
          const isOpen = open === facility.id;
          return (
            <section key={facility.id} className={styles.block} aria-label={titleCase(facility.name ?? '')}>
              <button
                type="button"
                className={styles.blockHeading}
                aria-expanded={isOpen}
                onClick={() => setOpen(isOpen ? null : facility.id)}
              >
                <span>
                  {titleCase(facility.name ?? '')}
                  {facility.location ? ` · ${facility.location}` : ''}
                </span>
                <span>
                  {facilitySummary(facilityLessonTimesOf(facility))} · {isOpen ? 'Hide' : 'Edit'}
                </span>
              </button>
              {isOpen && (
                <div className={styles.blockBody}>
                  <FacilityAvailabilityPanel facilityId={facility.id} record={facility} onSaved={() => void reload()} />
                </div>
              )}
            </section>
          );
        })
      )}
    </div>
  );
}
