import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { useLocation } from 'react-router-dom';
import { DISCIPLINARY_SEVERITIES } from '@qen/contract';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { TEACHER_DISCIPLINARY_RECORDS, type DisciplinaryRecordQueryInput } from '../api/discipline';
import { useKeptSelection } from '../hooks/useKeptSelection';
import type { DisciplinaryRecord } from '../utils/discipline';
import {
  formatShortDate,
  formatShortDay,
  humanizeLabel,
  localDisciplinaryRecords,
  studentSortName,
  witnessesText,
} from '../utils/readOnlyReports';
import { IncidentAcknowledgmentList } from './IncidentAcknowledgmentList';
import {
  DetailField,
  DetailSection,
  ListWithDetail,
  richText,
  StatusChip,
  ViewNotice,
  type ListEntry,
} from './ReadOnlyReports';
import styles from './ReadOnlyReports.module.css';

type Rec = Record<string, unknown>;

export interface DisciplinaryRecordsViewProps {
  classId?: string | null;
  studentId?: string | null;
  termId?: string | null;
  showStudent?: boolean;
}

interface Loaded {
  records: DisciplinaryRecord[];
  read: boolean;
  error: string | null;
  offline: boolean;
}

/** The category filter's order, which differs from the record form's. */
const CATEGORIES = [
  'ATTENDANCE',
  'CONDUCT',
  'ACADEMIC_INTEGRITY',
  'PROPERTY_DAMAGE',
  'BULLYING',
  'UNIFORM_APPEARANCE',
  'OTHER',
] as const;

const readOrNone = (store: string) => DB.getAll(store).catch(() => [] as Rec[]);
const titleOf = (record: DisciplinaryRecord) => record.title || humanizeLabel(record.category);

/**
 * A class's or a student's disciplinary records: from the server while online, from this
 * computer's copy offline, with category and severity filters and the selected record's detail.
 */
export function DisciplinaryRecordsView({
  classId,
  studentId,
  termId,
  showStudent = true,
}: DisciplinaryRecordsViewProps) {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const [category, setCategory] = useState('');
  const [severity, setSeverity] = useState('');
  const [loaded, setLoaded] = useState<Loaded>({ records: [], read: false, error: null, offline: false });
  const [loading, setLoading] = useState(false);
  const [pulled, setPulled] = useState(0);
  const reread = useCallback(() => setPulled((n) => n + 1), []);
  useSyncReload('disciplinary_records', reread);
  const enabled = !!(classId || studentId);

  useEffect(() => {
    if (!enabled) return undefined;
    let live = true;
    setLoading(true);
    const done = (next: Omit<Loaded, 'offline'>) => {
      if (!live) return;
      setLoaded({ ...next, offline: !isOnline });
      setLoading(false);
    };
    if (isOnline) {
      const input: DisciplinaryRecordQueryInput = { limit: 200 };
      if (classId) input.class = classId;
      if (studentId) input.student = studentId;
      if (termId) input.term = termId;
      if (category) input.category = category;
      if (severity) input.severity = severity;
      client
        .query({ query: TEACHER_DISCIPLINARY_RECORDS, variables: { input }, fetchPolicy: 'network-only' })
        .then(({ data }) => done({ records: data?.disciplinaryRecords?.items ?? [], read: true, error: null }))
        .catch((error: unknown) =>
          done({ records: [], read: true, error: errorText(error, "Couldn't load records.") }),
        );
    } else {
      Promise.all([DB.getAll('disciplinary_records'), readOrNone('students'), readOrNone('terms')])
        .then(([records, students, terms]) => {
          const filters = { classId, studentId, termId, category, severity };
          const kept = localDisciplinaryRecords(records, students, terms, filters);
          done({ records: kept as unknown as DisciplinaryRecord[], read: true, error: null });
        })
        .catch((error: unknown) =>
          done({ records: [], read: true, error: errorText(error, "Couldn't read the saved records.") }),
        );
    }
    return () => {
      live = false;
    };
  }, [enabled, isOnline, client, classId, studentId, termId, category, severity, pulled]);

  const records = loaded.offline === !isOnline ? loaded.records : [];
  const [selected, select] = useKeptSelection(records);
  if (!enabled) return null;

  const toolbar = (
    <div className={styles.toolbar}>
      <select aria-label="Category" value={category} onChange={(e) => setCategory(e.target.value)}>
        <option value="">All categories</option>
        {CATEGORIES.map((value) => (
          <option key={value} value={value}>
            {humanizeLabel(value)}
          </option>
        ))}
      </select>
      <select aria-label="Severity" value={severity} onChange={(e) => setSeverity(e.target.value)}>
        <option value="">All severities</option>
        {DISCIPLINARY_SEVERITIES.map((value) => (
          <option key={value} value={value}>
            {humanizeLabel(value)}
          </option>
        ))}
      </select>
    </div>
  );

  let body;
  if (!isOnline && !(loaded.offline && loaded.read)) {
    body = <ViewNotice>Reading the records saved on this computer…</ViewNotice>;
  } else if (loaded.error) {
    body = <ViewNotice alert>{`Couldn't load records: ${loaded.error}`}</ViewNotice>;
  } else if ((loading || !loaded.read) && records.length === 0) {
    body = <ViewNotice>Loading disciplinary records…</ViewNotice>;
  } else if (records.length === 0) {
    body = <ViewNotice>{`No disciplinary records${termId ? ' for this term' : ''}.`}</ViewNotice>;
  } else {
    const entries: ListEntry[] = records.map((record) => ({
      id: record.id,
      title: showStudent ? studentSortName(record.student) : titleOf(record),
      subtitle: showStudent ? `${titleOf(record)} · ${formatShortDay(record.date)}` : formatShortDay(record.date),
      chip: <StatusChip value={record.severity} />,
    }));
    const record = records.find((r) => r.id === selected);
    body = (
      <ListWithDetail label="Disciplinary records" entries={entries} selected={selected} onSelect={select}>
        {record && <DisciplinaryRecordDetail record={record} showStudent={showStudent} />}
      </ListWithDetail>
    );
  }
  return (
    <div className={styles.detail}>
      {toolbar}
      {!isOnline && loaded.offline && loaded.read && (
        <ViewNotice>You&apos;re offline. Showing the records saved on this computer.</ViewNotice>
      )}
      {body}
    </div>
  );
}

/** One disciplinary record: what happened, what was done, and who has acknowledged it. */
export function DisciplinaryRecordDetail({
  record,
  showStudent = true,
}: {
  record: DisciplinaryRecord;
  showStudent?: boolean;
}) {
  const { pathname } = useLocation();
  const notified = record.parentNotified === true || record.parentNotified === 1;
  const witnesses = witnessesText(record.witnesses);
  return (
    <article className={styles.detail} aria-label="Disciplinary record detail">
      <header>
        <h3 className={styles.sectionTitle}>{titleOf(record)}</h3>
        <p className={styles.muted}>
          {showStudent ? `${studentSortName(record.student)} · ` : ''}
          {record.date ? formatShortDay(record.date) : formatShortDate(record.createdAt)}
          {record.term?.name ? ` · ${record.term.name}` : ''}
        </p>
        <div className={styles.chips}>
          <StatusChip value={record.severity} />
          <StatusChip value={record.status} />
        </div>
      </header>
      <dl className={styles.fields}>
        <DetailField name="Category" value={humanizeLabel(record.category)} />
        <DetailField name="Severity" value={humanizeLabel(record.severity)} />
        <DetailField name="Status" value={humanizeLabel(record.status)} />
        <DetailField
          name="Parent notified"
          value={
            notified ? `Yes${record.parentNotifiedAt ? `, ${formatShortDate(record.parentNotifiedAt)}` : ''}` : 'No'
          }
        />
      </dl>
      <DetailSection title="What happened">{richText(record.description)}</DetailSection>
      <DetailSection title="Action taken">{richText(record.actionTaken)}</DetailSection>
      <DetailSection title="Resolution">{richText(record.resolution)}</DetailSection>
      <DetailSection title="Witnesses">{witnesses || null}</DetailSection>
      <DetailSection title="Acknowledged">
        <IncidentAcknowledgmentList
          recordId={record.id}
          role={pathname.startsWith('/admin') ? 'ADMIN' : 'CLASS_TEACHER'}
        />
      </DetailSection>
    </article>
  );
}
