import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { facilityCountText, filterByName, type FacilityRecord } from '../utils/facilityRules';
import { FacilityCard } from './FacilityCard';
import { NewFacilityDialog } from './NewFacilityDialog';
import styles from './Facilities.module.css';

const PAGE_SIZE = 10;

/** The school's facilities, ten at a time as the list scrolls, searched among those loaded. */
export function FacilitiesManager() {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const { items, loading, hasMore, loadMore, reload } = useLoadFromDB<FacilityRecord>({
    store: 'facilities',
    pageSize: PAGE_SIZE,
  });
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);
  const shown = useMemo(() => filterByName(items, search), [items, search]);

  // The next page comes when the end of the list scrolls into view; loadMore ignores calls while
  // a page is loading or when none is left.
  const sentinel = useLoadMoreSentinel(hasMore, loadMore);

  return (
    <div className={styles.page}>
      <header className={styles.topBar}>
        <div>
          <h1 className={styles.title}>Facilities</h1>
          <p className={styles.hint}>Manage school facilities and rooms</p>
        </div>
        <div className={styles.actions}>
          {!isOnline && <span className={styles.offline}>● Offline</span>}
          <KitButton onClick={() => setCreating(true)}>+ New Facility</KitButton>
        </div>
      </header>
      <div className={styles.searchRow}>
        <KitInput
          type="search"
          placeholder="Search facilities..."
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <span className={styles.count}>{facilityCountText(shown.length)}</span>
      </div>
      {loading && items.length === 0 ? (
        <p className={styles.hint}>Loading facilities…</p>
      ) : shown.length === 0 ? (
        <p className={styles.hint}>No facilities found</p>
      ) : (
        <ul className={styles.list} aria-label="Facilities">
          {shown.map((facility) => (
            <FacilityCard
              key={facility.id}
              facility={facility}
              onOpen={() => navigate(adminLinks.facility(facility.id))}
            />
          ))}
        </ul>
      )}
      <div ref={sentinel} className={styles.sentinel} aria-hidden="true" data-list-more />
      {creating && <NewFacilityDialog onClose={() => setCreating(false)} onCreated={() => void reload()} />}
    </div>
  );
}
