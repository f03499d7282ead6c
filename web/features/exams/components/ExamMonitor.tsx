import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { SITTING_STATUSES } from '@qen/contract';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useEducationSystemLevels } from '@/features/structure';
import { EXAM_SESSION_STATS, EXAM_STUDENT_SESSION } from '../api/examMonitorOperations';
import { useMonitorFeed } from '../hooks/useMonitorFeed';
import {
  SESSION_STATUS_LABELS,
  filterRows,
  formatMinutesSeconds,
  isServerId,
  mergeSessionEvent,
  type MonitorRow,
  type SessionEvent,
  type SessionStats,
  type StatusFilter,
} from '../utils/examMonitor';
import { graphQLErrorMessage } from '../utils/examRecords';
import detail from './ExamDetail.module.css';
import styles from './ExamMonitor.module.css';
import { MonitorStatCard } from './MonitorStatCard';
import { MonitorStudentRow } from './MonitorStudentRow';
import type { PerformanceSchool } from './StudentPerformanceView';

interface ExamTypeRecord {
  id: string;
  type?: string | null;
  examId?: string | null;
}

/** The monitor's page: guidance for an address without a paper the server knows, else the live view. */
export function ExamMonitor() {
  const { id = '' } = useParams();
  if (!isServerId(id)) return <MonitorGuidance />;
  return <LiveMonitor key={id} examTypeId={id} />;
}

function MonitorGuidance() {
  const navigate = useNavigate();
  return (
    <section className={`${detail.page} ${styles.guidance}`}>
      <p>
        Live Monitor needs a specific assessment category. Open Assessments, pick an exam, then use the &quot;○ Live
        Monitor&quot; button on the category you want to watch.
      </p>
      <div>
        <button type="button" onClick={() => navigate(adminLinks.exams())}>
          Go to Assessments
        </button>
      </div>
    </section>
  );
}

const FILTERS: ReadonlyArray<[StatusFilter, string]> = [
  ['ALL', 'All'],
  ...SITTING_STATUSES.map((status): [StatusFilter, string] => [status, SESSION_STATUS_LABELS[status]]),
];

const percent = (value: number | null | undefined) =>
  typeof value === 'number' && Number.isFinite(value) ? `${value}%` : null;

/** Watches one paper's sittings: its room while the socket is up, the server every 15 s otherwise. */
function LiveMonitor({ examTypeId }: { examTypeId: string }) {
  const client = useApolloClient();
  const notify = useNotify();
  const { classNames } = useEducationSystemLevels();
  const school = useAppSelector((state) => state.school.school) as PerformanceSchool;
  const typeRead = useLoadFromDB<ExamTypeRecord>({ store: 'exam_types', id: examTypeId });
  const [examType, setExamType] = useState<ExamTypeRecord | null>(null);
  const firstType = typeRead.items[0] ?? null;
  useEffect(() => {
    if (firstType) setExamType((known) => known ?? firstType);
  }, [firstType]);

  const [rows, setRows] = useState<MonitorRow[]>([]);
  const [stats, setStats] = useState<SessionStats | null>(null);
  const [loadingStats, setLoadingStats] = useState(false);
  const [loadingRows, setLoadingRows] = useState(false);
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<StatusFilter>('ALL');
  const visible = useRef(true);
  useEffect(
    () => () => {
      visible.current = false;
    },
    [],
  );

  const refresh = useCallback(() => {
    setLoadingStats(true);
    setLoadingRows(true);
    void client
      .query({ query: EXAM_SESSION_STATS, variables: { examTypeId }, fetchPolicy: 'network-only' })
      .then(({ data }) => {
        if (visible.current && data) setStats(data.examSessionStats);
      })
      .catch((failure: unknown) => notify('error', graphQLErrorMessage(failure) || 'Failed to load stats'))
      .finally(() => visible.current && setLoadingStats(false));
    void client
      .query({ query: EXAM_STUDENT_SESSION, variables: { input: { examTypeId } }, fetchPolicy: 'network-only' })
      .then(({ data }) => {
        if (visible.current && data) setRows(data.examStudentSession.items);
      })
      .catch((failure: unknown) => notify('error', graphQLErrorMessage(failure) || 'Failed to load students'))
      .finally(() => visible.current && setLoadingRows(false));
  }, [client, examTypeId, notify]);

  useEffect(() => refresh(), [refresh]);

  const onEvent = useCallback((event: SessionEvent) => {
    if (event.stats) setStats(event.stats);
    setRows((current) => mergeSessionEvent(current, event));
  }, []);
  const { live } = useMonitorFeed(examTypeId, refresh, { onEvent });

  const label = titleCase(examType?.type ?? '') || 'Exam';
  const shown = filterRows(rows, search, filter);
  return (
    <section className={detail.page}>
      <header className={detail.topBar}>
        <div>
          <h1>Live Monitor — {examType?.type ? titleCase(examType.type) : 'Exam'}</h1>
          <p className={styles.muted}>Real-time student activity, controls, and overrides</p>
        </div>
        <div className={styles.controls}>
          <span className={live ? styles.live : styles.polling} data-testid="monitor-mode">
            {live ? '● Live' : '○ Polling'}
          </span>
          <button type="button" onClick={refresh}>
            ↻ Refresh
          </button>
        </div>
      </header>

      {loadingStats && !stats ? (
        <Spinner />
      ) : (
        <div className={styles.tiles}>
          <MonitorStatCard label="Registered" value={stats?.registered} />
          <MonitorStatCard label="Active" value={stats?.active} />
          <MonitorStatCard label="Submitted" value={stats?.submitted} />
          <MonitorStatCard label="Paused" value={stats?.paused} accent="warn" />
          <MonitorStatCard label="Not Started" value={stats?.notStarted} />
          <MonitorStatCard label="Flagged" value={stats?.flagged} accent="bad" />
          <MonitorStatCard label="Avg. Progress" value={percent(stats?.avgProgress)} />
          <MonitorStatCard
            label="Avg. Time Left"
            value={typeof stats?.avgTimeRemaining === 'number' ? formatMinutesSeconds(stats.avgTimeRemaining) : null}
          />
        </div>
      )}

      <div className={styles.filters}>
        <input
          type="search"
          aria-label="Search students"
          placeholder="Search students"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        {FILTERS.map(([value, text]) => (
          <button
            key={value}
            type="button"
            className={styles.pill}
            aria-pressed={filter === value}
            onClick={() => setFilter(value)}
          >
            {text}
          </button>
        ))}
        <span className={styles.muted} data-testid="monitor-count">
          {shown.length} {shown.length === 1 ? 'student' : 'students'}
        </span>
      </div>

      {loadingRows && rows.length === 0 ? (
        <Spinner />
      ) : shown.length === 0 ? (
        <p className={styles.muted}>No students match this filter</p>
      ) : (
        <div className={styles.list}>
          {shown.map((row) => (
            <MonitorStudentRow
              key={row.id}
              student={row}
              examId={examType?.examId ?? null}
              examTypeId={examTypeId}
              onUpdated={refresh}
              classNames={classNames}
              examTypeLabel={label}
              school={school}
            />
          ))}
        </div>
      )}
    </section>
  );
}
