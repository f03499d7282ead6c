import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { useQuestionStatusChange } from '../hooks/useQuestionStatusChange';
import { adminStatusBadge, countOf, QUESTION_STATUS_LABELS, type QuestionSetRow } from '../utils/questionSet';
import { ComponentTable } from './ComponentTable';
import { DisapproveDialog } from './DisapproveDialog';
import { DraftsInProgress } from './DraftsInProgress';
import { GenericHeader } from './GenericHeader';
import styles from './QuestionBank.module.css';

const PAGE_SIZE = 100;
const DASH = '—';
const VIEW = 'questions_with_details';

/** Whether a set matches the search: subject, paper, exam, teacher, or "admin" for the school's own. */
export function matchesQuestionSearch(set: QuestionSetRow, search: string): boolean {
  const text = search.trim().toLowerCase();
  if (!text) return true;
  const teacher = set.teacher?.id ? formatPersonName(set.teacher) : 'admin';
  return [set.subject?.name, set.paper, set.exam?.name, teacher].some((v) =>
    String(v ?? '')
      .toLowerCase()
      .includes(text),
  );
}

const levelOf = (set: QuestionSetRow) => set.classNum ?? set.class ?? null;

const orDash = (text: string | number | null | undefined) =>
  text === null || text === undefined || text === '' ? DASH : text;

/** The administrator's review list of every question set of the school. */
export function AllQuestions() {
  const navigate = useNavigate();
  const online = useOnlineStatus();
  const engine = useSyncEngine();
  const notify = useNotify();
  const { classNames } = useEducationSystemLevels();
  const [filter, setFilter] = useState('');
  const [search, setSearch] = useState('');
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [disapproving, setDisapproving] = useState<{ sets: QuestionSetRow[]; selection: boolean } | null>(null);
  const [refreshing, setRefreshing] = useState(false);

  const list = useLoadFromDB<QuestionSetRow>({
    store: VIEW,
    filters: { status: filter || undefined },
    pageSize: PAGE_SIZE,
    orderBy: 'created_at DESC',
  });
  const pending = useLoadFromDB({ store: VIEW, filters: { status: 'PENDING' }, pageSize: 1 });
  const approved = useLoadFromDB({ store: VIEW, filters: { status: 'APPROVED' }, pageSize: 1 });
  const disapproved = useLoadFromDB({ store: VIEW, filters: { status: 'DISAPPROVED' }, pageSize: 1 });
  const { reload } = list;
  const reloadAll = useCallback(() => {
    void reload();
    void pending.reload();
    void approved.reload();
    void disapproved.reload();
  }, [reload, pending.reload, approved.reload, disapproved.reload]);
  const { changeOne, changeMany, busyId, bulkBusy, busy, overrideDialog } = useQuestionStatusChange(reloadAll);

  const sync = useCallback(async () => {
    await engine.syncOne('questions');
    reloadAll();
  }, [engine, reloadAll]);

  const synced = useRef(false);
  useEffect(() => {
    if (!online || synced.current) return;
    synced.current = true;
    sync().catch((failure: unknown) => {
      console.warn('[AllQuestions]', failure);
      notify('error', errorText(failure, 'Failed to load questions'));
    });
  }, [online, sync, notify]);

  const refresh = async () => {
    setRefreshing(true);
    try {
      await sync();
    } catch (failure) {
      console.warn('[AllQuestions]', failure);
      notify('error', errorText(failure, 'Failed to refresh questions'));
    } finally {
      setRefreshing(false);
    }
  };

  const shown = useMemo(() => list.items.filter((set) => matchesQuestionSearch(set, search)), [list.items, search]);
  const chosen = shown.filter((set) => selected.has(set.id));
  const allChosen = shown.length > 0 && chosen.length === shown.length;
  const toggle = (id: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const counts = { PENDING: pending.total, APPROVED: approved.total, DISAPPROVED: disapproved.total };
  const rows = shown.map((set) => {
    const badge = adminStatusBadge(set.status);
    const running = busyId === set.id;
    return (
      <tr key={set.id} data-testid="question-row">
        <td>
          <input
            type="checkbox"
            aria-label={`Select ${titleCase(set.subject?.name ?? '', true)} ${titleCase(set.paper ?? '')}`}
            checked={selected.has(set.id)}
            onChange={() => toggle(set.id)}
          />
        </td>
        <td>{set.subject?.name ? titleCase(set.subject.name, true) : DASH}</td>
        <td>{set.paper ? titleCase(set.paper) : DASH}</td>
        <td>{levelOf(set) === null ? DASH : classLevelName(levelOf(set), classNames)}</td>
        <td>{orDash(set.totalQuestions)}</td>
        <td>{set.exam?.name ? titleCase(set.exam.name) : DASH}</td>
        <td>{set.examType?.type ? titleCase(set.examType.type) : DASH}</td>
        <td>{set.teacher?.id ? formatPersonName(set.teacher) : 'Admin'}</td>
        <td>
          <span className={`${styles.badge} ${styles[badge.cls] ?? ''}`}>{badge.label}</span>
        </td>
        <td>
          <div className={styles.rowActions}>
            {running && <span className={styles.smallSpinner} aria-hidden="true" />}
            <button
              type="button"
              className={styles.button}
              disabled={busy}
              onClick={() => void changeOne(set, 'APPROVED')}
            >
              {running ? 'Saving…' : 'Approve'}
            </button>
            <button
              type="button"
              className={styles.button}
              disabled={busy}
              onClick={() => setDisapproving({ sets: [set], selection: false })}
            >
              {running ? 'Saving…' : 'Disapprove'}
            </button>
            <button type="button" className={styles.button} onClick={() => navigate(adminLinks.question(set.id))}>
              View
            </button>
          </div>
        </td>
      </tr>
    );
  });
  if (list.hasMore) {
    rows.push(
      <tr key="more">
        <td colSpan={10}>
          <button type="button" className={styles.button} disabled={list.loading} onClick={() => void list.loadMore()}>
            {list.loading ? 'Loading…' : 'Load more'}
          </button>
        </td>
      </tr>,
    );
  }

  return (
    <div className={styles.page}>
      <GenericHeader
        title="Questions"
        entity="question"
        LABEL_META={QUESTION_STATUS_LABELS}
        counts={counts}
        filtered={shown}
        filterStatus={filter}
        setFilterStatus={(status) => {
          setFilter(status);
          setSelected(new Set());
        }}
        search={search}
        setSearch={setSearch}
        searchPlaceholder="Search by subject, paper, exam or teacher"
        useFilter
        tags={online ? [] : [{ tag: 'Offline' }]}
        topbarBtns={[
          { text: 'New Question', onClick: () => navigate(adminLinks.newQuestion()) },
          { text: 'Refresh', onClick: () => void refresh(), disabled: refreshing },
        ]}
      />
      <DraftsInProgress />
      {chosen.length > 0 && (
        <div className={styles.selectionBar}>
          <span>{countOf(chosen.length, 'question')} selected</span>
          <button
            type="button"
            className={styles.button}
            disabled={busy}
            onClick={() => {
              setSelected(new Set());
              void changeMany(chosen, 'APPROVED');
            }}
          >
            {bulkBusy ? 'Saving…' : 'Approve selected'}
          </button>
          <button
            type="button"
            className={styles.button}
            disabled={busy}
            onClick={() => setDisapproving({ sets: chosen, selection: true })}
          >
            {bulkBusy ? 'Saving…' : 'Disapprove selected'}
          </button>
          <button type="button" className={styles.button} disabled={busy} onClick={() => setSelected(new Set())}>
            Clear
          </button>
        </div>
      )}
      {shown.length === 0 ? (
        list.loading ? (
          <p className={styles.empty}>
            <span className={styles.smallSpinner} aria-label="Loading" />
          </p>
        ) : (
          <p className={styles.empty}>
            {search.trim() || filter ? 'No questions match your filters' : 'There are no questions'}
          </p>
        )
      ) : (
        <ComponentTable
          data={{
            content: [
              {
                label: [
                  <input
                    key="all"
                    type="checkbox"
                    aria-label="Select all shown questions"
                    checked={allChosen}
                    onChange={() => setSelected(allChosen ? new Set() : new Set(shown.map((set) => set.id)))}
                  />,
                  'Subject',
                  'Paper',
                  'Class',
                  'No of Questions',
                  'Assessment',
                  'Category',
                  'Teacher',
                  'Status',
                  '',
                ],
                rows,
              },
            ],
          }}
        />
      )}
      {disapproving && (
        <DisapproveDialog
          sets={disapproving.sets}
          selection={disapproving.selection}
          busy={busy}
          onClose={() => setDisapproving(null)}
          onDisapprove={(reason) => {
            const { sets, selection } = disapproving;
            setDisapproving(null);
            if (selection) {
              setSelected(new Set());
              void changeMany(sets, 'DISAPPROVED', reason);
            } else {
              void changeOne(sets[0], 'DISAPPROVED', reason);
            }
          }}
        />
      )}
      {overrideDialog}
    </div>
  );
}
