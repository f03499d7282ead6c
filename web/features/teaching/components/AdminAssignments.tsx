import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { KitBadge, KitButton, KitPage, KitTabs } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { printHtml } from '@/core/ui/print';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { downloadCsv } from '@/features/csv';
import { CLOSE_ASSIGNMENT, HARD_DELETE_ASSIGNMENT, PUBLISH_ASSIGNMENT } from '../api/assignments';
import { useAssignmentSync, useSettled } from '../hooks/useAssignmentSync';
import type { Assignment } from '../types';
import {
  NO_FILTERS,
  SORTS,
  adminRowOf,
  assignmentsCsv,
  assignmentsReport,
  computeStats,
  csvFileName,
  filterClause,
  orderOf,
  type AdminFilters,
  type AssignmentStats,
} from '../utils/adminAssignments';
import { NO_REFS, readRefs, type RefData } from '../utils/assignmentRefs';
import { AdminAssignmentFilters } from './AdminAssignmentFilters';
import { AdminAssignmentsTable } from './AdminAssignmentsTable';
import { PermanentDeletePrompt } from './AssignmentListDialogs';
import { AssignmentAnalytics } from './AssignmentAnalytics';
import styles from './AdminAssignments.module.css';
import teaching from './Assignments.module.css';

const PAGE_SIZE = 20;
const SEARCH_DELAY_MS = 300;
const SYNCED_STORES = ['assignments', 'teachers', 'subjects', 'class_sections'];
const LOG = '[AdminAssignments]';
/** Every assignment of the school from the local store: counts, filters, exports and permanent deletion. */
export function AdminAssignments() {
  const client = useApolloClient();
  const notify = useNotify();
  const isOnline = useOnlineStatus();
  const school = useAppSelector((state) => state.school.school as { id?: string; name?: string } | null);
  const schoolId = school?.id ?? null;

  const [tab, setTab] = useState<'list' | 'analytics'>('list');
  const [search, setSearch] = useState('');
  const settledSearch = useSettled(search, SEARCH_DELAY_MS).trim();
  const [filters, setFilters] = useState<AdminFilters>(NO_FILTERS);
  const [sort, setSort] = useState<string>(SORTS[0][0]);
  const [rows, setRows] = useState<Assignment[]>([]);
  const [total, setTotal] = useState(0);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(true);
  const [loadingMore, setLoadingMore] = useState(false);
  const [readError, setReadError] = useState<string | null>(null);
  const [stats, setStats] = useState<AssignmentStats | null>(null);
  const [refs, setRefs] = useState<RefData>(NO_REFS);
  const [deleting, setDeleting] = useState<Assignment | null>(null);
  const [isDeleting, setIsDeleting] = useState(false);
  const pageLoading = useRef(false);
  const nextOffset = useRef(0);
  const loadGeneration = useRef(0);

  const loadPage = useCallback(
    async (offset: number) => {
      // A newer first page (another filter, search or sort) makes the answer of this one stale.
      const generation = offset === 0 ? ++loadGeneration.current : loadGeneration.current;
      const where = filterClause(schoolId, filters);
      const read = settledSearch
        ? DB.searchPage(
            'assignments_with_details',
            settledSearch,
            ['title', 'description'],
            PAGE_SIZE,
            offset,
            'assignments',
            where,
          )
        : DB.getPage('assignments_with_details', PAGE_SIZE, offset, where, orderOf(sort));
      // A stale read's failure says nothing about the filters now chosen.
      const page = await read.catch((error: unknown) => {
        if (generation === loadGeneration.current) throw error;
        return null;
      });
      if (!page || generation !== loadGeneration.current) return;
      const items = (page.items as unknown as Assignment[]).map(adminRowOf);
      setRows((before) => (offset === 0 ? items : [...before, ...items]));
      setTotal(page.total);
      setHasMore(page.hasMore);
      nextOffset.current = offset + PAGE_SIZE;
    },
    [schoolId, filters, settledSearch, sort],
  );

  const loadFirst = useCallback(async () => {
    try {
      await loadPage(0);
      setReadError(null);
    } catch (error) {
      console.error(`${LOG} loadFromDB failed:`, error);
      // Rows of an earlier read would pass for the answer to the filters now chosen.
      setRows([]);
      setTotal(0);
      setHasMore(false);
      setReadError((error as Error)?.message || String(error));
    }
  }, [loadPage]);

  const loadStats = useCallback(async () => {
    if (!schoolId || !DB.isOpen()) return;
    try {
      setStats(await computeStats((sql, params) => DB.readOnly.select(sql, params), schoolId));
    } catch (error) {
      console.error(`${LOG} computeStats failed:`, error);
    }
  }, [schoolId]);

  const loadAll = useCallback(async () => {
    setLoading(true);
    await Promise.all([
      loadFirst(),
      loadStats(),
      readRefs()
        .then(setRefs)
        .catch((error) => console.error(`${LOG} reference data failed:`, error)),
    ]);
    setLoading(false);
  }, [loadFirst, loadStats]);

  // Every filter, search or sort change reloads from the first page.
  useEffect(() => {
    setLoading(true);
    void loadFirst().finally(() => setLoading(false));
  }, [loadFirst]);
  useEffect(() => {
    void loadStats();
    readRefs()
      .then(setRefs)
      .catch((error) => console.error(`${LOG} reference data failed:`, error));
  }, [loadStats]);

  const { sync, userSyncing, engine } = useAssignmentSync({
    stores: SYNCED_STORES,
    isOnline,
    logPrefix: LOG,
    after: loadAll,
  });

  useEffect(() => {
    if (!engine) return;
    const onComplete = ({ succeeded, offline }: { succeeded: string[]; offline?: boolean }) => {
      if (offline || !succeeded.some((store) => SYNCED_STORES.includes(store))) return;
      void loadFirst();
      void loadStats();
    };
    engine.on('syncComplete', onComplete);
    return () => {
      engine.off('syncComplete', onComplete);
    };
  }, [engine, loadFirst, loadStats]);

  const loadMore = useCallback(async () => {
    if (pageLoading.current || !hasMore) return;
    pageLoading.current = true;
    setLoadingMore(true);
    try {
      await loadPage(nextOffset.current);
    } catch (error) {
      console.error(`${LOG} loadFromDB failed:`, error);
    } finally {
      pageLoading.current = false;
      setLoadingMore(false);
    }
  }, [hasMore, loadPage]);
  const sentinel = useLoadMoreSentinel(hasMore && !loading, loadMore);

  const changeStatus = async (assignment: Assignment, to: 'publish' | 'close') => {
    if (!isOnline) return;
    try {
      const { errors } = await client.mutate({
        mutation: to === 'publish' ? PUBLISH_ASSIGNMENT : CLOSE_ASSIGNMENT,
        variables: { id: assignment.id },
        errorPolicy: 'all',
      });
      if (errors?.length) throw new Error(errors[0].message);
      await loadFirst();
      void loadStats();
    } catch (error) {
      notify('error', (error as Error).message);
    }
  };

  const { removeRecord } = useOfflineSave({ store: 'assignments' });
  const confirmDelete = async () => {
    if (!deleting) return;
    setIsDeleting(true);
    try {
      await removeRecord({
        id: deleting.id,
        successMessage: 'Assignment permanently deleted',
        failureMessage: 'Failed to delete',
        mutate: () => client.mutate({ mutation: HARD_DELETE_ASSIGNMENT, variables: { id: deleting.id } }),
      });
      await Promise.all([loadFirst(), loadStats()]);
    } finally {
      setIsDeleting(false);
      setDeleting(null);
    }
  };

  const printReport = () => {
    printHtml(assignmentsReport(rows, school?.name ?? null)).catch((error: unknown) =>
      notify('error', (error as Error).message || 'Could not print.'),
    );
  };

  const setFilter = (name: keyof AdminFilters) => (value: string) => setFilters((f) => ({ ...f, [name]: value }));
  const counts = stats?.counts;

  return (
    <KitPage
      title={<>Assignment Management {!isOnline && <KitBadge tone="warn">Offline</KitBadge>}</>}
      actions={
        <>
          <KitButton kind="ghost" disabled={!isOnline || userSyncing} onClick={() => void sync(true)}>
            {userSyncing ? 'Syncing…' : '↻ Sync'}
          </KitButton>
          <KitButton
            kind="ghost"
            disabled={rows.length === 0}
            onClick={() => downloadCsv(assignmentsCsv(rows), csvFileName())}
          >
            ↓ CSV
          </KitButton>
          <KitButton kind="ghost" disabled={rows.length === 0} onClick={printReport}>
            ↓ PDF
          </KitButton>
        </>
      }
    >
      <div className={styles.cards}>
        {(
          [
            ['📋', 'Total Assignments', counts?.total, '#1D4ED8'],
            ['🚀', 'Published', counts?.published, '#2563EB'],
            ['✏️', 'Drafts', counts?.draft, '#D97706'],
            ['⚠️', 'Overdue', counts?.overdue, '#DC2626'],
            ['🔒', 'Closed', counts?.closed, '#64748B'],
          ] as const
        ).map(([icon, label, value, colour]) => (
          <div key={label} className={teaching.figure} role="group" aria-label={label}>
            <span aria-hidden="true">{icon}</span>
            <strong style={{ color: colour }}>{value ?? 0}</strong>
            <span>{label}</span>
          </div>
        ))}
      </div>
      <KitTabs
        tabs={[
          ['list', '📋 Assignments'],
          ['analytics', '📊 Analytics'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {tab === 'analytics' ? (
        <AssignmentAnalytics stats={stats} teachers={refs.teachers} subjects={refs.subjects} />
      ) : (
        <>
          <AdminAssignmentFilters
            search={search}
            onSearch={setSearch}
            filters={filters}
            onFilter={setFilter}
            sort={sort}
            onSort={setSort}
            total={total}
            refs={refs}
          />
          {loading ? (
            <Spinner message="Loading assignments…" />
          ) : readError ? (
            <p className={styles.empty} role="alert">
              {`Could not read the assignments: ${readError}`}
            </p>
          ) : rows.length === 0 ? (
            <p className={styles.empty}>No assignments match your filters.</p>
          ) : (
            <>
              <AdminAssignmentsTable
                rows={rows}
                classes={refs.classes}
                isOnline={isOnline}
                onPublish={(a) => void changeStatus(a, 'publish')}
                onClose={(a) => void changeStatus(a, 'close')}
                onDelete={setDeleting}
              />
              {hasMore && (
                <div ref={sentinel} className={styles.empty}>
                  {loadingMore && <Spinner />}
                </div>
              )}
            </>
          )}
        </>
      )}
      {deleting && (
        <PermanentDeletePrompt
          assignment={deleting}
          isDeleting={isDeleting}
          onConfirm={() => void confirmDelete()}
          onCancel={() => setDeleting(null)}
        />
      )}
    </KitPage>
  );
}
