import { useApolloClient } from '@apollo/client';
import { useMemo, useState } from 'react';
import { Link } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { isLocalId } from '@/core/data/changeLog';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitInput, KitSelect, KitTabs } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { CREATE_MAINTENANCE_LOG } from '../api/equipment';
import { DELETE_MAINTENANCE_LOG, UPDATE_MAINTENANCE_LOG, type MaintenanceLogAnswer } from '../api/maintenance';
import {
  MAINTENANCE_ITEM_TYPES,
  MAINTENANCE_STATUSES,
  STATUS_TONES,
  filterRows,
  itemDirectory,
  itemEntries,
  itemOptions,
  logChanges,
  maintenanceCounts,
  maintenanceRows,
  reportedText,
  sentDateReported,
  statusLabel,
  type AssetLists,
  type LogDialogValues,
  type MaintenanceLog,
  type MaintenanceRow,
  type StatusFilter,
} from '../utils/maintenanceRules';
import { MaintenanceLogDialog } from './MaintenanceLogDialog';
import styles from './Maintenance.module.css';

type Answers = { createMaintenanceLog?: MaintenanceLogAnswer; updateMaintenanceLog?: MaintenanceLogAnswer };

const STATUS_TABS: ReadonlyArray<readonly [StatusFilter, string]> = [['ALL', 'All'], ...MAINTENANCE_STATUSES];
const TYPE_FILTERS = [
  ['', 'All types'],
  ...[...new Set(MAINTENANCE_ITEM_TYPES.map(([, label]) => label))].map((l) => [l, l] as const),
] as const;

/** Every item a log may name, read from this computer. */
function useAssetLists(): AssetLists {
  const facilities = useLoadFromDB<AssetLists['facilities'][number]>({ store: 'facilities', pageSize: 1000 });
  const equipment = useLoadFromDB<AssetLists['equipment'][number]>({ store: 'equipment', pageSize: 1000 });
  const units = useLoadFromDB<AssetLists['units'][number]>({ store: 'equipment_units', pageSize: 5000 });
  const vehicles = useLoadFromDB<AssetLists['vehicles'][number]>({
    store: 'transportation_with_details',
    pageSize: 1000,
  });
  const rooms = useLoadFromDB<AssetLists['rooms'][number]>({ store: 'rooms_with_details', pageSize: 2000 });
  return useMemo(
    () => ({
      facilities: facilities.items,
      equipment: equipment.items,
      units: units.items,
      vehicles: vehicles.items,
      rooms: rooms.items,
    }),
    [facilities.items, equipment.items, units.items, vehicles.items, rooms.items],
  );
}

/** The school's maintenance logs: counts, filters, and logging, editing, resolving and deleting issues. */
export function AdminMaintenanceLogs() {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const logs = useLoadFromDB<MaintenanceLog>({
    store: 'maintenance_logs',
    orderBy: 'date_reported DESC',
    pageSize: 2000,
  });
  const lists = useAssetLists();
  const entries = useMemo(() => itemEntries(lists), [lists]);
  const directory = useMemo(() => itemDirectory(entries), [entries]);
  const options = useMemo(() => itemOptions(entries), [entries]);
  const rows = useMemo(() => maintenanceRows(logs.items, directory), [logs.items, directory]);
  const counts = maintenanceCounts(rows);
  const { save, removeRecord } = useOfflineSave({ store: 'maintenance_logs', reload: logs.reload });

  const [status, setStatus] = useState<StatusFilter>('ALL');
  const [type, setType] = useState('');
  const [search, setSearch] = useState('');
  const shown = filterRows(rows, { status, type, search });
  const [dialog, setDialog] = useState<{ log: MaintenanceLog | null } | null>(null);
  const [saving, setSaving] = useState(false);
  const [confirming, setConfirming] = useState('');
  const [busy, setBusy] = useState('');

  const saveLog = async (values: LogDialogValues, start: LogDialogValues) => {
    const log = dialog?.log ?? null;
    const now = new Date();
    const changes = logChanges(values);
    const sent = sentDateReported(values.date, start.date, now);
    const dated = sent ? { ...changes, dateReported: sent } : changes;
    const id = log?.id ?? newLocalId();
    const local: DataRecord = log
      ? { id, ...dated }
      : {
          id,
          ...dated,
          dateReported: sent ?? now.toISOString(),
          school: schoolId,
          reportedBy: { id: schoolId, model: 'School' },
        };
    const editingLocal = log && isLocalId(log.id);
    setSaving(true);
    const kept = await save<Answers>({
      // A log that has not reached the server yet is changed in the queue that will send it.
      mutate: editingLocal
        ? undefined
        : () =>
            client.mutate<Answers>({
              mutation: log ? UPDATE_MAINTENANCE_LOG : CREATE_MAINTENANCE_LOG,
              variables: { input: log ? { id, ...dated } : dated },
              errorPolicy: 'all',
            }),
      pickRecord: (data) => {
        const answer = log ? data?.updateMaintenanceLog : data?.createMaintenanceLog;
        if (!answer?.id) return null;
        const record = { ...local, id: answer.id };
        return answer.dateReported ? { ...record, dateReported: answer.dateReported } : record;
      },
      localRecord: local,
      successMessage: log ? 'Maintenance log updated' : 'Issue logged',
    });
    setSaving(false);
    if (kept !== false) setDialog(null);
  };

  const resolve = async (row: MaintenanceRow) => {
    const { log } = row;
    const record: DataRecord = {
      id: log.id,
      status: 'RESOLVED',
      issue: log.issue,
      ...(row.itemId && row.model ? { ref: { id: row.itemId, model: row.model } } : {}),
    };
    setBusy(log.id);
    await save<Answers>({
      mutate: isLocalId(log.id)
        ? undefined
        : () =>
            client.mutate<Answers>({
              mutation: UPDATE_MAINTENANCE_LOG,
              variables: { input: { id: log.id, status: 'RESOLVED' } },
              errorPolicy: 'all',
            }),
      pickRecord: (data) => (data?.updateMaintenanceLog?.id ? record : null),
      localRecord: record,
      successMessage: 'Marked as resolved',
    });
    setBusy('');
  };

  const remove = async (row: MaintenanceRow) => {
    setBusy(row.log.id);
    await removeRecord({
      mutate: isLocalId(row.log.id)
        ? undefined
        : () => client.mutate({ mutation: DELETE_MAINTENANCE_LOG, variables: { id: row.log.id }, errorPolicy: 'all' }),
      id: row.log.id,
      successMessage: 'Maintenance log deleted',
    });
    setBusy('');
    setConfirming('');
  };

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Maintenance Logs {!isOnline && <KitBadge tone="warn">Offline</KitBadge>}</h1>
          <p className={styles.muted}>Issues reported on facilities, equipment, vehicles and hostel rooms</p>
        </div>
        <KitButton onClick={() => setDialog({ log: null })}>Log an issue</KitButton>
      </header>
      <dl className={styles.figures}>
        <Figure label="All logs" value={counts.ALL} />
        <Figure label="Pending" value={counts.PENDING} />
        <Figure label="In progress" value={counts.IN_PROGRESS} />
        <Figure label="Resolved" value={counts.RESOLVED} />
      </dl>
      <div className={styles.filters}>
        <KitTabs tabs={STATUS_TABS} value={status} onChange={setStatus} />
        <KitSelect
          aria-label="Type"
          value={type}
          onChange={(event) => setType(event.target.value)}
          options={TYPE_FILTERS}
        />
        <KitInput
          type="search"
          placeholder="Search by item, issue or note…"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
      </div>
      {logs.loading && logs.items.length === 0 ? (
        <Spinner message="Loading maintenance logs…" />
      ) : rows.length === 0 ? (
        <p className={styles.muted}>No maintenance logs yet. Use “Log an issue” to add the first one.</p>
      ) : shown.length === 0 ? (
        <p className={styles.muted}>No maintenance logs match these filters.</p>
      ) : (
        <ul className={styles.list} aria-label="Maintenance logs">
          {shown.map((row) => (
            <li key={row.log.id} className={styles.row} aria-label={row.log.issue ?? ''}>
              <div className={styles.body}>
                <div className={styles.line}>
                  {row.link ? <Link to={row.link}>{row.itemName}</Link> : <strong>{row.itemName}</strong>}
                  <KitBadge>{row.typeLabel}</KitBadge>
                  <KitBadge tone={STATUS_TONES[row.status]}>{statusLabel(row.status)}</KitBadge>
                </div>
                <p className={styles.issue}>{row.log.issue}</p>
                {row.log.resolutionNote && <p className={styles.muted}>Resolution: {row.log.resolutionNote}</p>}
                <p className={styles.muted}>{reportedText(row.log.dateReported)}</p>
              </div>
              <RowActions
                row={row}
                busy={busy === row.log.id}
                confirming={confirming === row.log.id}
                onResolve={() => void resolve(row)}
                onEdit={() => setDialog({ log: row.log })}
                onAskDelete={() => setConfirming(row.log.id)}
                onDelete={() => void remove(row)}
                onCancel={() => setConfirming('')}
              />
            </li>
          ))}
        </ul>
      )}
      {dialog && (
        <MaintenanceLogDialog
          log={dialog.log}
          options={options}
          saving={saving}
          onClose={() => setDialog(null)}
          onSave={(values, start) => void saveLog(values, start)}
        />
      )}
    </div>
  );
}

function Figure({ label, value }: { label: string; value: number }) {
  return (
    <div className={styles.figure}>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function RowActions(props: {
  row: MaintenanceRow;
  busy: boolean;
  confirming: boolean;
  onResolve: () => void;
  onEdit: () => void;
  onAskDelete: () => void;
  onDelete: () => void;
  onCancel: () => void;
}) {
  const { row, busy, confirming } = props;
  if (confirming)
    return (
      <div className={styles.actions}>
        <span>Delete this log?</span>
        <KitButton kind="danger" disabled={busy} onClick={props.onDelete}>
          {busy ? 'Deleting…' : 'Delete'}
        </KitButton>
        <KitButton kind="ghost" disabled={busy} onClick={props.onCancel}>
          Cancel
        </KitButton>
      </div>
    );
  return (
    <div className={styles.actions}>
      {row.status !== 'RESOLVED' && (
        <KitButton disabled={busy} onClick={props.onResolve}>
          Resolve
        </KitButton>
      )}
      <KitButton kind="ghost" disabled={busy} onClick={props.onEdit}>
        Edit
      </KitButton>
      <KitButton kind="danger" disabled={busy} onClick={props.onAskDelete}>
        Delete
      </KitButton>
    </div>
  );
}
