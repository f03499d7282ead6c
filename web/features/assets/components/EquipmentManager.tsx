import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { DB } from '@/core/data/DB';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { EQUIPMENT_PAGE_SIZE, equipmentCountText, equipmentPage, type EquipmentRecord } from '../utils/equipmentRules';
import { filterByName } from '../utils/facilityRules';
import { EquipmentCard } from './EquipmentCard';
import { NewEquipmentDialog } from './NewEquipmentDialog';
import styles from './Facilities.module.css';

/** The web view's own connection flag, followed through the window's online and offline events. */
function useNavigatorOnline() {
  const [online, setOnline] = useState(() => navigator.onLine);
  useEffect(() => {
    const on = () => setOnline(true);
    const off = () => setOnline(false);
    window.addEventListener('online', on);
    window.addEventListener('offline', off);
    return () => {
      window.removeEventListener('online', on);
      window.removeEventListener('offline', off);
    };
  }, []);
  return online;
}

/**
 * The school's equipment, fifteen at a time as the list scrolls, searched among those loaded. It
 * shows the store as it was when opened plus what was created here; sync events do not reload it.
 */
export function EquipmentManager() {
  const navigate = useNavigate();
  const online = useNavigatorOnline();
  const [items, setItems] = useState<EquipmentRecord[]>([]);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(true);
  const [loadingMore, setLoadingMore] = useState(false);
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);
  const offset = useRef(0);
  const busy = useRef(false);

  const loadPage = useCallback(async (first: boolean) => {
    if (busy.current) return;
    busy.current = true;
    if (!first) setLoadingMore(true);
    try {
      const from = first ? 0 : offset.current;
      // One row more than a page tells whether another page exists, without counting the table.
      const read = await DB.getPage('equipment', EQUIPMENT_PAGE_SIZE + 1, from, null, 'updated_at DESC');
      const page = equipmentPage(read.items);
      offset.current = from + page.items.length;
      // An item created here sits at the top of the store too, moving what later pages hold by one.
      setItems((known) =>
        first ? page.items : [...known, ...page.items.filter((item) => !known.some((k) => k.id === item.id))],
      );
      setHasMore(page.hasMore);
    } catch (error) {
      console.error('[EquipmentManager] loadFromDB failed:', error);
    } finally {
      busy.current = false;
      setLoading(false);
      setLoadingMore(false);
    }
  }, []);

  useEffect(() => {
    void loadPage(true);
  }, [loadPage]);

  const sentinel = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    const target = sentinel.current;
    if (!hasMore || !target || typeof IntersectionObserver === 'undefined') return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) void loadPage(false);
      },
      { threshold: 0.1 },
    );
    observer.observe(target);
    return () => observer.disconnect();
  }, [hasMore, loadPage, items.length]);

  const shown = useMemo(() => filterByName(items, search), [items, search]);

  return (
    <div className={styles.page}>
      <header className={styles.topBar}>
        <div>
          <h1 className={styles.title}>Equipment</h1>
          <p className={styles.hint}>Manage school equipment and inventory</p>
        </div>
        <div className={styles.actions}>
          {!online && <span className={styles.offline}>● Offline</span>}
          <KitButton onClick={() => setCreating(true)}>+ New Equipment</KitButton>
        </div>
      </header>
      <div className={styles.searchRow}>
        <KitInput
          type="search"
          placeholder="Search equipment..."
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <span className={styles.count}>{equipmentCountText(shown.length)}</span>
      </div>
      {loading && items.length === 0 ? (
        <p className={styles.hint}>Loading equipment…</p>
      ) : shown.length === 0 ? (
        <p className={styles.hint}>No equipment found</p>
      ) : (
        <ul className={styles.list} aria-label="Equipment">
          {shown.map((item) => (
            <EquipmentCard key={item.id} item={item} onOpen={() => navigate(adminLinks.equipment(item.id))} />
          ))}
        </ul>
      )}
      {hasMore && (
        <div ref={sentinel} className={styles.sentinel} data-testid="more-equipment">
          {loadingMore ? <p className={styles.hint}>Loading more…</p> : null}
        </div>
      )}
      {creating && (
        <NewEquipmentDialog
          onClose={() => setCreating(false)}
          onCreated={(record) => setItems((known) => [record, ...known.filter((item) => item.id !== record.id)])}
        />
      )}
    </div>
  );
}
