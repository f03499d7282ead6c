import { useApolloClient, useQuery } from '@apollo/client';
import { useCallback, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { KitButton, KitField, KitPage, KitSelect, KitToolbar } from '@/core/ui/compact/kit';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify, setNotification, type NotificationResult } from '@/core/ui/notices/notificationSlice';
import {
  APPLY_CONSTRAINT_CHANGES,
  GET_TIMETABLES,
  SET_TIMETABLE_STATUS,
  type ReviewItem,
} from '../api/timetableReview';
import { useStoreWithFetch } from '../hooks/useStoreWithFetch';
import {
  approveAllSummary,
  blockedApprovalText,
  countLine,
  pageCount,
  reviewClassLabel,
  reviewQueryInput,
  reviewStats,
  statusChangedText,
  type StatusFilter,
  type SyncFilter,
} from '../utils/timetableReview';
import { parseConstraintDays } from '../utils/week';
import { TimetableReviewCard, type ReviewBaseline } from './TimetableReviewCard';
import styles from './TimetableReview.module.css';

const STATUS_OPTIONS = [
  ['ALL', 'All timetables'],
  ['PENDING', 'Pending review'],
  ['APPROVED', 'Approved'],
  ['DISAPPROVED', 'Disapproved'],
] as const;

const SYNC_OPTIONS = [
  ['ALL', 'Any sync state'],
  ['ADMIN_UPDATED', 'Period changes waiting'],
  ['CONFLICT', 'Conflicts'],
  ['SYNCED', 'Synced'],
] as const;

const INFO =
  "Timetables marked 'Pending' have been submitted by class teachers for review. 'Show changes' appears on a card when the school's periods have changed since that timetable was built, and lists exactly what differs. 'Conflict' means a lesson books a teacher or facility another class already has.";
const STATUS_FAILED = 'Could not update timetable. Try again.';
const APPLY_FAILED = 'Could not apply the changes. Try again.';

interface ConstraintRecord {
  id: string;
  category?: string | null;
  constraints?: unknown;
}

/** The operation's first error message, or null when it went through. */
function failureOf(answer: { errors?: ReadonlyArray<{ message?: string }> }): string | null {
  return answer.errors?.find((e) => e?.message)?.message ?? null;
}

/** The administrator's review of submitted class timetables. */
export function TimetableValidation() {
  const school = useAppSelector((state) => state.school.school) as
    { id?: string; educationSystem?: { classes?: string[] } } | null | undefined;
  const schoolId = school?.id ?? '';
  const classNames = useMemo(() => school?.educationSystem?.classes ?? [], [school]);
  const client = useApolloClient();
  const engine = useSyncEngine();
  const dispatch = useNoticeDispatch();
  const show = useCallback(
    (result: NotificationResult, message: string, header?: string) =>
      void dispatch(setNotification(notify(result, message, header))),
    [dispatch],
  );

  const [status, setStatus] = useState<StatusFilter>('PENDING');
  const [syncStatus, setSyncStatus] = useState<SyncFilter>('ALL');
  const [page, setPage] = useState(1);
  const [busy, setBusy] = useState<{ id: string; action: string } | null>(null);
  const [approvingAll, setApprovingAll] = useState(false);

  const fetchFilters = useMemo(() => ({ school: schoolId }), [schoolId]);
  const baselines = useStoreWithFetch<ConstraintRecord>(
    { store: 'timetable_constraints', pageSize: 500, enabled: !!schoolId },
    fetchFilters,
  );

  const input = useMemo(
    () => reviewQueryInput(schoolId, status, syncStatus, page),
    [schoolId, status, syncStatus, page],
  );
  const { data, loading, error, refetch } = useQuery(GET_TIMETABLES, {
    variables: { input },
    skip: !schoolId,
    fetchPolicy: 'cache-and-network',
    notifyOnNetworkStatusChange: true,
  });
  const items = useMemo(() => data?.timetables.items ?? [], [data]);
  const total = data?.timetables.total ?? 0;
  const hasMore = data?.timetables.hasMore ?? false;
  const stats = reviewStats(items, total);
  const pendingItems = items.filter((item) => (item.status ?? 'PENDING') === 'PENDING');
  const labelOf = (item: ReviewItem) => reviewClassLabel(item.class, classNames);

  const baselineOf = (item: ReviewItem): ReviewBaseline | null => {
    const id = item.pendingConstraintChanges?.constraint || item.basedOn?.id;
    const record = id ? baselines.items.find((entry) => entry.id === id) : undefined;
    return record ? { id: record.id, category: record.category, constraints: parseConstraintDays(record) } : null;
  };

  const afterChange = useCallback(async () => {
    await refetch().catch(() => undefined);
    // Approval rewrites the teachers' fixed schedules; the local copies follow in the background.
    for (const store of ['timetables', 'teacher_availability']) {
      void engine
        .syncOne(store)
        .catch((thrown: unknown) => console.error(`[Timetable review] ${store}:`, errorText(thrown)));
    }
  }, [refetch, engine]);

  /** Sends one status; the outcome tells the approve-all run how to count it. */
  const sendStatus = useCallback(
    async (id: string, next: string): Promise<{ conflicts: number } | { failed: string }> => {
      try {
        const answer = await client.mutate({
          mutation: SET_TIMETABLE_STATUS,
          variables: { id, status: next },
          errorPolicy: 'all',
        });
        const failure = failureOf(answer);
        const result = answer.data?.setTimetableStatus;
        if (failure || !result) return { failed: failure || STATUS_FAILED };
        return { conflicts: result.conflicts.length };
      } catch (thrown) {
        return { failed: errorText(thrown, STATUS_FAILED) };
      }
    },
    [client],
  );

  const changeStatus = async (item: ReviewItem, next: string): Promise<boolean> => {
    setBusy({ id: item.id, action: next });
    try {
      const outcome = await sendStatus(item.id, next);
      if ('failed' in outcome) {
        show('alert', outcome.failed, 'Error');
        return false;
      }
      if (outcome.conflicts > 0) show('alert', blockedApprovalText(labelOf(item), outcome.conflicts), 'Conflicts');
      else show('success', statusChangedText(labelOf(item), next));
      await afterChange();
      return true;
    } finally {
      setBusy(null);
    }
  };

  const applyChanges = async (item: ReviewItem): Promise<boolean> => {
    setBusy({ id: item.id, action: 'APPLY' });
    try {
      const answer = await client.mutate({
        mutation: APPLY_CONSTRAINT_CHANGES,
        variables: { id: item.id },
        errorPolicy: 'all',
      });
      const failure = failureOf(answer);
      const result = answer.data?.applyTimetableConstraintChanges;
      if (failure || !result) {
        show('alert', failure || APPLY_FAILED, 'Error');
        return false;
      }
      const n = result.conflicts.length;
      if (n > 0)
        show(
          'alert',
          `The school's periods were applied, but ${n} lesson(s) now clash with other class timetables, so this timetable is back to pending.`,
          'Conflicts',
        );
      else show('success', "This timetable now follows the school's periods.");
      await afterChange();
      return true;
    } catch (thrown) {
      show('alert', errorText(thrown, APPLY_FAILED), 'Error');
      return false;
    } finally {
      setBusy(null);
    }
  };

  const approveAll = async () => {
    if (approvingAll || busy || pendingItems.length === 0) return;
    const queue = [...pendingItems];
    const n = queue.length;
    setApprovingAll(true);
    const tally = { approved: 0, blocked: 0, failed: 0 };
    try {
      show('loading', `Approving ${n} timetables…`);
      for (const [index, item] of queue.entries()) {
        show('loading', `Approving ${index + 1} of ${n}: ${labelOf(item)}…`);
        const outcome = await sendStatus(item.id, 'APPROVED');
        if ('failed' in outcome) tally.failed += 1;
        else if (outcome.conflicts > 0) tally.blocked += 1;
        else tally.approved += 1;
      }
      await afterChange();
      const summary = approveAllSummary(tally);
      if (summary.ok) show('success', summary.text);
      else show('alert', summary.text, "Some timetables weren't approved");
    } finally {
      setApprovingAll(false);
    }
  };

  const pages = pageCount(total);
  const listLoading = loading && !approvingAll;

  let body;
  if (error) {
    body = (
      <div className={styles.list}>
        <p className={styles.error} role="alert">{`Failed to load timetables: ${errorText(error, error.message)}`}</p>
        <div>
          <KitButton kind="ghost" onClick={() => void refetch().catch(() => undefined)}>
            Retry
          </KitButton>
        </div>
      </div>
    );
  } else if (listLoading && items.length === 0) {
    body = (
      <div className={styles.list} aria-busy="true">
        {[0, 1, 2].map((n) => (
          <div key={n} className={styles.placeholder} />
        ))}
      </div>
    );
  } else if (items.length === 0) {
    body = (
      <div>
        <h3 className={styles.groupTitle}>No timetables found</h3>
        <p className={styles.meta}>
          {status === 'PENDING'
            ? 'No timetables are waiting for review. Check back after teachers submit their schedules.'
            : 'No timetables match the current filters.'}
        </p>
      </div>
    );
  } else {
    body = (
      <div className={styles.list}>
        {items.map((item) => (
          <TimetableReviewCard
            key={item.id}
            timetable={item}
            baseline={baselineOf(item)}
            classNames={classNames}
            saving={busy?.id === item.id}
            savingAction={busy?.id === item.id ? busy.action : null}
            onApprove={() => changeStatus(item, 'APPROVED')}
            onDisapprove={() => changeStatus(item, 'DISAPPROVED')}
            onReset={() => changeStatus(item, 'PENDING')}
            onApplyChanges={() => applyChanges(item)}
            onConflictResolved={() => void afterChange()}
          />
        ))}
      </div>
    );
  }

  return (
    <KitPage
      title="Timetable Review"
      hint="Review, compare, and approve class timetables submitted by teachers."
      actions={
        <>
          <KitButton kind="ghost" onClick={() => void refetch().catch(() => undefined)}>
            Refresh
          </KitButton>
          {pendingItems.length > 0 && (
            <KitButton disabled={approvingAll || !!busy} onClick={() => void approveAll()}>
              {`Approve all pending (${pendingItems.length})`}
            </KitButton>
          )}
        </>
      }
    >
      <div className={styles.stats}>
        {(
          [
            ['Total', stats.total],
            ['Pending', stats.pending],
            ['Approved', stats.approved],
            ['Disapproved', stats.disapproved],
            ...(stats.conflicts > 0 ? ([['Conflicts', stats.conflicts]] as const) : []),
          ] as const
        ).map(([name, value]) => (
          <div key={name} className={styles.stat} data-stat={name}>
            <span className={styles.statValue}>{value}</span>
            <span className={styles.statLabel}>{name}</span>
          </div>
        ))}
      </div>
      <KitToolbar>
        <KitField label="Status">
          <KitSelect
            id="status-filter"
            value={status}
            options={STATUS_OPTIONS}
            onChange={(event) => {
              setStatus(event.target.value as StatusFilter);
              setPage(1);
            }}
          />
        </KitField>
        <KitField label="Sync state">
          <KitSelect
            id="sync-filter"
            value={syncStatus}
            options={SYNC_OPTIONS}
            onChange={(event) => {
              setSyncStatus(event.target.value as SyncFilter);
              setPage(1);
            }}
          />
        </KitField>
      </KitToolbar>
      <p className={styles.meta} data-testid="count-line">
        {countLine(listLoading, items.length, total)}
      </p>
      <p className={styles.info}>{INFO}</p>
      {body}
      {total > 20 && (
        <nav className={styles.pager} aria-label="Pages">
          <KitButton kind="ghost" disabled={page <= 1 || listLoading} onClick={() => setPage((p) => p - 1)}>
            Previous
          </KitButton>
          <span>{`Page ${page} of ${pages}`}</span>
          <KitButton kind="ghost" disabled={!hasMore || listLoading} onClick={() => setPage((p) => p + 1)}>
            Next
          </KitButton>
        </nav>
      )}
    </KitPage>
  );
}
