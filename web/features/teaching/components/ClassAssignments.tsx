import { useApolloClient } from '@apollo/client';
import { mdiRefresh } from '@mdi/js';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { KitButton, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { useTeacherClass } from '@/features/structure';
import { GET_CLASS_ASSIGNMENTS } from '../api/assignments';
import type { Assignment, RosterStudent } from '../types';
import { assignmentTypeIcon, formatOpensLabel, rosterOf, shortDate, toLocalAssignment } from '../utils/assignments';
import {
  chosenDay,
  classDayWhere,
  classDueLabel,
  classRowOf,
  classRowOverdue,
  dayLabel,
  localDayText,
  type DayChoice,
} from '../utils/assignmentViews';
import { AssignmentDetail } from './AssignmentDetail';
import { AssignmentStatusBadge, SmallSpinner } from './AssignmentBadges';
import { AssignmentViewCard } from './AssignmentViewCard';
import styles from './AdminAssignments.module.css';

const PAGE_SIZE = 15;
const LOG = '[AssignmentViewer]';
const DAYS: ReadonlyArray<readonly [DayChoice, string, string]> = [
  ['yesterday', 'Yesterday', '◀'],
  ['today', 'Today', '●'],
  ['tomorrow', 'Tomorrow', '▶'],
  ['custom', 'Pick date', '📅'],
];

type Row = ReturnType<typeof classRowOf>;

/** The class page's "Assignments" tab: the section's work due on one day, from the local copy or the server. */
export function ClassAssignments() {
  const client = useApolloClient();
  const { classSection, students, subjects, term, isOnline } = useTeacherClass();
  const sectionId = classSection?.id ?? null;
  const [view, setView] = useState<ListView>('grid');
  const [choice, setChoice] = useState<DayChoice>('today');
  const [custom, setCustom] = useState('');
  const [subject, setSubject] = useState('');
  const [rows, setRows] = useState<Row[]>([]);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(true);
  const [loadingMore, setLoadingMore] = useState(false);
  const [fetching, setFetching] = useState(false);
  const [opened, setOpened] = useState<Assignment | null>(null);
  const fetchingRef = useRef(false);
  const offset = useRef(0);

  const day = useMemo(() => chosenDay(choice, custom), [choice, custom]);
  const dayText = localDayText(day);

  const readPage = useCallback(
    async (from: number): Promise<number> => {
      if (!sectionId) return 0;
      try {
        const page = await DB.getPage(
          'assignments_with_details',
          PAGE_SIZE,
          from,
          classDayWhere(sectionId, dayText, subject),
          'updated_at DESC',
        );
        const items = (page.items as unknown as Assignment[]).map(classRowOf);
        setRows((before) => (from === 0 ? items : [...before, ...items]));
        setHasMore(page.hasMore);
        offset.current = from + PAGE_SIZE;
        return items.length;
      } catch (error) {
        console.error(`${LOG} applyFromDB failed:`, error);
        if (from === 0) setRows([]);
        setHasMore(false);
        return 0;
      }
    },
    [sectionId, dayText, subject],
  );

  // A fetch can outlast the day it was for: when it ends, the list is read for the day chosen now.
  const readPageRef = useRef(readPage);
  readPageRef.current = readPage;

  const fetchDay = useCallback(async () => {
    if (!sectionId || !isOnline || fetchingRef.current) return;
    fetchingRef.current = true;
    setFetching(true);
    try {
      const { data } = await client.query({
        query: GET_CLASS_ASSIGNMENTS,
        variables: {
          input: { class: sectionId, ...(subject ? { subject } : {}), dueDate: dayText, limit: 200, page: 1 },
        },
        fetchPolicy: 'no-cache',
      });
      for (const item of data?.classAssignments?.items ?? []) {
        await DB.put('assignments', toLocalAssignment(item) as unknown as DataRecord, false);
      }
    } catch (error) {
      console.error(`${LOG} fetchClassAssignments error:`, (error as Error).message);
    } finally {
      await readPageRef.current(0);
      fetchingRef.current = false;
      setFetching(false);
      setLoading(false);
    }
  }, [client, sectionId, isOnline, subject, dayText]);

  // A new section, day or subject starts again from the first page, and fetches the day when the
  // local copy has nothing for it.
  const onlineRef = useRef(isOnline);
  onlineRef.current = isOnline;
  useEffect(() => {
    if (!sectionId) return;
    let current = true;
    setLoading(true);
    setRows([]);
    void readPage(0).then((count) => {
      if (!current) return;
      if (count === 0 && onlineRef.current) void fetchDay();
      else setLoading(false);
    });
    return () => {
      current = false;
    };
    // fetchDay follows the same inputs as readPage.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [readPage]);

  const loadMore = useCallback(async () => {
    if (loadingMore) return;
    setLoadingMore(true);
    await readPage(offset.current);
    setLoadingMore(false);
  }, [loadingMore, readPage]);
  const sentinel = useLoadMoreSentinel(hasMore && !loading, loadMore);

  const sortedSubjects = useMemo(
    () =>
      [...(subjects as Array<{ id: string; name?: string | null }>)].sort((a, b) =>
        String(a.name ?? '').localeCompare(String(b.name ?? '')),
      ),
    [subjects],
  );
  const counts = {
    total: rows.length,
    published: rows.filter((r) => r.status === 'PUBLISHED').length,
    graded: rows.filter((r) => r.isGraded === true || r.isGraded === 1).length,
    overdue: rows.filter((r) => r.isOverdue === true || r.isOverdue === 1).length,
  };
  const label = dayLabel(day);

  if (opened) {
    const subjectId = opened.subject?.id ?? opened.subjectId ?? null;
    return (
      <AssignmentDetail
        key={opened.id}
        assignmentId={opened.id}
        assignmentObject={opened}
        teacher={null}
        onBack={() => setOpened(null)}
        students={rosterOf(students as unknown as RosterStudent[], subjectId)}
      />
    );
  }

  return (
    <div>
      <Header
        title="Assignments"
        clxName={String(classSection?.class?.name ?? '')}
        classSection={String(classSection?.section ?? '')}
        term={term}
        isOnline={isOnline}
        view={view}
        setView={setView}
        onClick={() => void fetchDay()}
        disabled={fetching || !isOnline}
        path={mdiRefresh}
        buttonTitle={isOnline ? 'Fetch latest from server' : 'Offline — cannot fetch'}
        buttonText={fetching ? 'Fetching…' : 'Refresh'}
      />
      <div className={styles.pills} role="group" aria-label="Counts">
        <span>{`Total ${counts.total}`}</span>
        <span style={{ color: '#2563EB' }}>{`Published ${counts.published}`}</span>
        <span style={{ color: '#059669' }}>{`Graded ${counts.graded}`}</span>
        <span style={{ color: '#D97706' }}>{`Overdue ${counts.overdue}`}</span>
      </div>
      <div className={styles.pills} role="group" aria-label="Day">
        {DAYS.map(([value, text, icon]) => (
          <KitButton
            key={value}
            kind={choice === value ? 'primary' : 'ghost'}
            aria-pressed={choice === value}
            onClick={() => {
              setChoice(value);
              if (value !== 'custom') setCustom('');
            }}
          >
            <span aria-hidden="true">{icon}</span> {text}
          </KitButton>
        ))}
        {choice === 'custom' && (
          <KitInput
            type="date"
            aria-label="Date"
            value={custom || localDayText(new Date())}
            onChange={(e) => setCustom(e.target.value)}
          />
        )}
      </div>
      <p className={styles.row}>
        <span aria-hidden="true">🕒</span> <span data-testid="day-label">{label}</span>
      </p>
      {sortedSubjects.length > 0 && (
        <label className={styles.row}>
          Subject
          <KitSelect
            placeholder="All subjects"
            options={sortedSubjects.map((s) => [s.id, s.name ?? s.id] as const)}
            value={subject}
            onChange={(e) => setSubject(e.target.value)}
          />
        </label>
      )}
      {loading ? (
        <Spinner message="Loading assignments…" />
      ) : rows.length === 0 ? (
        <div className={styles.empty}>
          <p aria-hidden="true">📭</p>
          <p>{`No assignments for ${label}`}</p>
          <p>
            {subject
              ? 'Try clearing the subject filter, or fetch from the server.'
              : isOnline
                ? 'Fetch from the server to get the latest.'
                : 'Connect to the internet to fetch.'}
          </p>
          {isOnline && (
            <KitButton disabled={fetching} onClick={() => void fetchDay()}>
              {fetching ? (
                <>
                  <SmallSpinner /> Fetching…
                </>
              ) : (
                '↻ Fetch from server'
              )}
            </KitButton>
          )}
        </div>
      ) : (
        <>
          {view === 'grid' ? (
            <div className={styles.grid}>
              {rows.map((a) => (
                <AssignmentViewCard key={a.id} assignment={a} onOpen={setOpened} />
              ))}
            </div>
          ) : (
            <ClassAssignmentTable rows={rows} onOpen={setOpened} />
          )}
          {hasMore && (
            <div ref={sentinel} className={styles.empty}>
              {loadingMore && <Spinner />}
            </div>
          )}
        </>
      )}
    </div>
  );
}

function ClassAssignmentTable({ rows, onOpen }: { rows: readonly Row[]; onOpen: (a: Assignment) => void }) {
  const now = Date.now();
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          {['Title', 'Type', 'Subject', 'Due Date', 'Points', 'Status', 'Submissions'].map((h) => (
            <th key={h}>{h}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((a) => {
          const overdue = classRowOverdue(a, now);
          const opens = formatOpensLabel(a.opensAt, now);
          const points = a.totalPoints ?? (a as { maxScore?: number | null }).maxScore;
          return (
            <tr
              key={a.id}
              className={`${styles.clickable} ${overdue ? styles.overdueRow : ''}`}
              onClick={() => onOpen(a)}
            >
              <td>{`${assignmentTypeIcon(a.assignmentType)} ${a.title}`}</td>
              <td>{a.assignmentType}</td>
              <td>{a.subject?.name || '—'}</td>
              <td>
                <span className={overdue ? styles.red : undefined} style={overdue ? { fontWeight: 700 } : undefined}>
                  {shortDate(a.dueDate)}
                </span>
                <span className={styles.sub}>{classDueLabel(a.dueDate, now)}</span>
                {opens && <span className={styles.sub}>{opens}</span>}
              </td>
              <td>{points ?? '—'}</td>
              <td>
                <AssignmentStatusBadge status={a.status} />
              </td>
              <td>{a.submissionCount ?? 0}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
