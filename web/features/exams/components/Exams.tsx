import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { DB } from '@/core/data/DB';
import type { PageResult } from '@/core/data/recordReads';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { confirmDialog } from '@/core/ui/confirm/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import { AddBtn } from '@/core/ui/widgets/AddBtn';
import { useSessionTermOptions } from '@/features/structure';
import { useExamActions } from '../hooks/useExamActions';
import { buildExamFilter, EXAM_STATUS_PILLS, type ExamStatusFilter } from '../utils/examFilters';
import styles from './Exam.module.css';
import { ExamCard, type ExamRow } from './ExamCard';
import { NewAssessmentDialog } from './NewAssessmentDialog';

const PAGE_SIZE = 20;
const SEARCH_DELAY_MS = 300;

interface Filters {
  search: string;
  status: ExamStatusFilter;
  sessionId: string;
  termId: string;
}

/** The administrator's list of assessments kept on this computer, with search, filters and paging. */
export function Exams() {
  const online = useOnlineStatus();
  const engine = useSyncEngine();
  const notify = useNotify();
  const dispatch = useNoticeDispatch();
  const navigate = useNavigate();
  const { sessions, termsOf } = useSessionTermOptions();
  const { createExam, toggleActive, deleteExam } = useExamActions(online);

  const [filters, setFilters] = useState<Filters>({ search: '', status: '', sessionId: '', termId: '' });
  const latest = useRef(filters);
  latest.current = filters;
  const [items, setItems] = useState<ExamRow[]>([]);
  const [total, setTotal] = useState(0);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(true);
  const [syncing, setSyncing] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [busy, setBusy] = useState<{ id: string; kind: 'deleting' | 'updating' } | null>(null);
  const nextOffset = useRef(0);
  const loadingPage = useRef(false);
  const synced = useRef(false);

  const load = useCallback(
    async (offset: number) => {
      const { search, status, sessionId, termId } = latest.current;
      const filter = buildExamFilter(status, sessionId, termId);
      loadingPage.current = true;
      setLoading(true);
      try {
        const page: PageResult = search.trim()
          ? await DB.searchPage('exams_with_event', search.trim(), [], PAGE_SIZE, offset, 'exams', filter)
          : await DB.getPage('exams_with_event', PAGE_SIZE, offset, filter, 'created_at DESC');
        const rows = page.items as unknown as ExamRow[];
        setItems((previous) => (offset === 0 ? rows : [...previous, ...rows]));
        setTotal(page.total);
        setHasMore(page.hasMore);
        nextOffset.current = offset + (page.consumed ?? rows.length);
      } catch (failure) {
        console.error('[Exams] loadFromDB failed:', failure);
        notify('error', 'Failed to load cached assessments');
      } finally {
        loadingPage.current = false;
        setLoading(false);
      }
    },
    [notify],
  );
  const reload = useCallback(() => load(0), [load]);

  // Search waits for typing to pause; the other filters read at once.
  const firstSearch = useRef(true);
  useEffect(() => {
    if (firstSearch.current) {
      firstSearch.current = false;
      return;
    }
    const timer = setTimeout(() => void reload(), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [filters.search, reload]);
  useEffect(() => void reload(), [filters.status, filters.sessionId, filters.termId, reload]);

  useSyncReload('exams', reload);
  useSyncReload('events', reload);

  const runSync = useCallback(async () => {
    if (syncing) return false;
    setSyncing(true);
    try {
      await engine.syncOne('exams');
      await engine.syncOne('events');
      await engine.syncOne('sessions');
      await reload();
      return true;
    } finally {
      setSyncing(false);
    }
  }, [engine, reload, syncing]);

  // One background sync per visit, as soon as the machine is online.
  useEffect(() => {
    if (!online || synced.current) return;
    synced.current = true;
    runSync().catch((failure) => console.error('[Exams] sync failed:', failure));
  }, [online, runSync]);

  const refresh = () => {
    if (!online || syncing) return;
    notify('info', 'Syncing assessments…');
    runSync()
      .then(() => dispatch(resetNotification()))
      .catch((failure) => {
        console.error('[Exams] sync failed:', failure);
        notify('error', 'Sync failed — showing cached data');
      });
  };

  // The next page loads when the sentinel below the list comes into view.
  const sentinel = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    const element = sentinel.current;
    if (!element || !hasMore) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting) && !loadingPage.current) void load(nextOffset.current);
      },
      { threshold: 0.1 },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [hasMore, load]);

  const withBusy = async (id: string, kind: 'deleting' | 'updating', action: () => Promise<void>) => {
    setBusy({ id, kind });
    try {
      await action();
    } finally {
      setBusy(null);
      await reload();
    }
  };
  const onDelete = async (exam: ExamRow) => {
    const confirmed = await confirmDialog(
      'Delete Assessment? This will also delete all assessment categories. This action cannot be reversed.',
      { confirmLabel: 'Ok' },
    );
    if (confirmed) await withBusy(exam.id, 'deleting', () => deleteExam(exam.id));
  };

  const set = (patch: Partial<Filters>) => setFilters((previous) => ({ ...previous, ...patch }));
  const search = filters.search.trim();
  let empty: string;
  if (syncing) empty = 'Syncing data…';
  else if (!online) empty = 'No data available offline. Connect to sync.';
  else if (search) empty = `No assessments matching "${search}"`;
  else empty = 'No assessments found';

  return (
    <div className={styles.page}>
      <div className={styles.topBar}>
        <div>
          <h1 className={styles.title}>
            Assessments
            {!online && <span className={styles.offline}>● Offline</span>}
            {syncing && <span className={styles.offline}>⟳ Syncing…</span>}
          </h1>
          <p className={styles.subtitle}>Manage assessments, settings, and configurations per term</p>
        </div>
        <AddBtn text="New Assessment" add={() => setDialogOpen(true)} refresh={refresh} />
      </div>
      <div className={styles.filters}>
        <input
          className={styles.search}
          type="search"
          aria-label="Search assessments"
          placeholder="Search assessments…"
          value={filters.search}
          onChange={(e) => set({ search: e.target.value })}
        />
        {EXAM_STATUS_PILLS.map((pill) => (
          <button
            key={pill.label}
            type="button"
            className={`${styles.pill} ${filters.status === pill.value ? styles.pillActive : ''}`}
            aria-pressed={filters.status === pill.value}
            onClick={() => set({ status: pill.value })}
          >
            {pill.label}
          </button>
        ))}
        <select
          aria-label="Session"
          value={filters.sessionId}
          onChange={(e) => set({ sessionId: e.target.value, termId: '' })}
        >
          <option value="">All sessions</option>
          {sessions.map((s) => (
            <option key={s.id} value={s.id}>
              {s.label}
            </option>
          ))}
        </select>
        <select
          aria-label="Term"
          value={filters.termId}
          disabled={!filters.sessionId}
          onChange={(e) => set({ termId: e.target.value })}
        >
          <option value="">All terms</option>
          {termsOf(filters.sessionId).map((t) => (
            <option key={t.id} value={t.id}>
              {t.name}
            </option>
          ))}
        </select>
      </div>
      <span className={styles.count}>
        {items.length} {items.length === 1 ? 'exam' : 'exams'}
        {hasMore ? ` of ${total}` : ''}
      </span>
      {items.length === 0 ? (
        <div className={styles.empty}>{loading && !syncing ? <span aria-label="Loading">⟳</span> : empty}</div>
      ) : (
        <div className={styles.list}>
          {items.map((exam) => (
            <ExamCard
              key={exam.id}
              exam={exam}
              online={online}
              busy={busy?.id === exam.id ? busy.kind : null}
              onOpen={() => navigate(adminLinks.exam(exam.id))}
              onToggle={() => void withBusy(exam.id, 'updating', () => toggleActive(exam))}
              onDelete={() => void onDelete(exam)}
            />
          ))}
        </div>
      )}
      {hasMore && <div ref={sentinel} className={styles.sentinel} />}
      {dialogOpen && (
        <NewAssessmentDialog
          onClose={() => setDialogOpen(false)}
          onCreate={async (exam) => {
            const saved = await createExam(exam);
            if (saved) await reload();
            return saved;
          }}
        />
      )}
    </div>
  );
}
