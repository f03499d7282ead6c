import { useApolloClient, useQuery } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { newLocalId } from '@/core/sync/hooks/localId';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { Prompt } from '@/core/ui/kit/Prompt';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import {
  MY_PARENT_SIGNALS_ACCESS,
  PARENT_SIGNALS_LIST,
  ParentSignals,
  type ParentSignalsSummary,
} from '@/features/grades';
import {
  CREATE_ANNOUNCEMENT,
  DELETE_ANNOUNCEMENT,
  UPDATE_ANNOUNCEMENT,
  type AnnouncementAnswers,
} from '../api/announcements';
import type { Announcement } from '../types';
import { newestFirst, reachLine, type AnnouncementExtras } from '../utils/announcementText';
import { AnnouncementForm, type AnnouncementFields } from './AnnouncementForm';
import styles from './Events.module.css';

const createdText = (value: string | null | undefined) => {
  const date = value ? new Date(value) : null;
  return date && !Number.isNaN(date.getTime()) ? date.toLocaleDateString() : '—';
};

const expiresText = (value: string) => value.split('T')[0];

/** Parent reach, when the server offers it to this user: the rows by announcement id, and a refetch. */
function useParentReach(isOnline: boolean) {
  const access = useQuery(MY_PARENT_SIGNALS_ACCESS, { fetchPolicy: 'no-cache', skip: !isOnline });
  const enabled = isOnline && access.data?.myParentSignalsAccess.enabled === true;
  const list = useQuery(PARENT_SIGNALS_LIST, { fetchPolicy: 'no-cache', skip: !enabled });
  const rows = useMemo(() => {
    const byId = new Map<string, ParentSignalsSummary>();
    for (const row of list.data?.parentSignalsList ?? []) if (row.kind === 'ANNOUNCEMENT') byId.set(row.itemId, row);
    return byId;
  }, [list.data]);
  const { refetch } = list;
  return { enabled, rows, refetch: () => (enabled ? void refetch().catch(() => {}) : undefined) };
}

/** The school's announcements: listed newest first, written, changed and removed, with their parent reach. */
export function AnnouncementsManager() {
  const client = useApolloClient();
  const dispatch = useAppDispatch();
  const isOnline = useOnlineStatus();
  const schoolId = useAppSelector((state) =>
    typeof state.school.school?.id === 'string' ? state.school.school.id : '',
  );
  const filters = useMemo(() => ({ schoolId }), [schoolId]);
  const { items, loading, reload } = useLoadFromDB<Announcement>({
    store: 'announcements',
    filters,
    pageSize: 200,
    enabled: !!schoolId,
  });
  const fetched = useSyncFetch('announcements', filters, { skip: !schoolId });
  const { save, removeRecord } = useOfflineSave({ store: 'announcements', reload });
  const reach = useParentReach(isOnline);
  const [editing, setEditing] = useState<Announcement | 'new' | null>(null);
  const [toDelete, setToDelete] = useState<Announcement | null>(null);
  const [seenBy, setSeenBy] = useState<string | null>(null);

  useEffect(() => {
    if (fetched.status === 'success') void reload();
  }, [fetched.status, reload]);

  // The loading notice covers the first read and fetch only: later reloads must not hide a save's toast.
  const [settled, setSettled] = useState(false);
  const busy = !settled && (loading || fetched.status === 'loading');
  useEffect(() => {
    if (!settled && !loading && (fetched.status === 'success' || fetched.status === 'error')) setSettled(true);
  }, [settled, loading, fetched.status]);
  useEffect(() => {
    if (!busy) return undefined;
    dispatch(setNotification(notify('loading', 'Please wait...')));
    return () => void dispatch(resetNotification());
  }, [busy, dispatch]);

  const shown = useMemo(() => newestFirst(items), [items]);

  // An announcement that reached the server since the rows were read (one pushed from here) gets its row.
  const serverIds = shown
    .map((a) => a.id)
    .filter((id) => !id.startsWith('local_'))
    .join(' ');
  const { refetch: refetchReach } = reach;
  useEffect(() => {
    if (serverIds) refetchReach();
    // The refetch is a new function each render; the ids alone say when to ask again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [serverIds]);

  const saveAnnouncement = async (fields: AnnouncementFields, extras: AnnouncementExtras | null) => {
    const edited = editing === 'new' ? null : editing;
    const input = { ...fields, ...(extras ?? {}) };
    const field = edited ? 'updateAnnouncement' : 'createAnnouncement';
    const now = new Date().toISOString();
    const saved = await save<AnnouncementAnswers>({
      mutate: () =>
        client.mutate<AnnouncementAnswers>({
          mutation: edited ? UPDATE_ANNOUNCEMENT : CREATE_ANNOUNCEMENT,
          variables: { input: edited ? { ...input, id: edited.id } : { ...input, school: schoolId } },
          errorPolicy: 'all',
        }),
      pickRecord: (data) => {
        const answer = data?.[field];
        return answer ? ({ ...answer, school: answer.school?.id ?? schoolId } as DataRecord) : null;
      },
      localRecord: {
        id: edited?.id ?? newLocalId(),
        school: schoolId,
        ...fields,
        createdAt: edited?.createdAt ?? now,
        updatedAt: now,
      },
      successMessage: edited ? 'Announcement updated' : 'Announcement created',
    });
    if (!saved) return;
    setEditing(null);
    reach.refetch();
  };

  const confirmDelete = async () => {
    const announcement = toDelete;
    setToDelete(null);
    if (!announcement) return;
    await removeRecord({
      id: announcement.id,
      successMessage: 'Announcement removed',
      mutate: () =>
        client.mutate({ mutation: DELETE_ANNOUNCEMENT, variables: { id: announcement.id }, errorPolicy: 'all' }),
    });
  };

  const editedRow = editing && editing !== 'new' ? (reach.rows.get(editing.id) ?? null) : null;

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h1>School Announcements</h1>
        <button type="button" className={styles.primary} onClick={() => setEditing('new')}>
          + New Announcement
        </button>
      </header>
      {fetched.status === 'error' && (
        <p className={styles.warning} role="status">
          Couldn&apos;t reach the server — showing what&apos;s saved locally.
        </p>
      )}
      {shown.length === 0 ? (
        <p className={styles.muted}>{!settled && loading ? 'Loading announcements...' : 'No announcements yet.'}</p>
      ) : (
        <ul className={styles.month} aria-label="Announcements">
          {shown.map((announcement) => {
            const row = reach.rows.get(announcement.id);
            const priority = (announcement.priority || 'MEDIUM').toUpperCase();
            return (
              <li key={announcement.id} className={styles.announcement} data-testid="announcement-card">
                <div className={styles.cardHead}>
                  <span className={`${styles.priority} ${styles[`priority${priority}`] ?? ''}`}>{priority}</span>
                  {announcement.title && <strong className={styles.cardTitle}>{announcement.title}</strong>}
                  {Boolean(announcement.isDirty) && (
                    <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />
                  )}
                </div>
                <p className={styles.description}>{announcement.message}</p>
                <div className={styles.facts}>
                  <span>Created: {createdText(announcement.createdAt)}</span>
                  {announcement.expiresAt && <span>Expires: {expiresText(announcement.expiresAt)}</span>}
                  {announcement.isActive != null && !announcement.isActive && <span>Inactive</span>}
                </div>
                {row && (
                  <div className={styles.facts}>
                    <span>{reachLine(row)}</span>
                    <button type="button" className={styles.ghost} onClick={() => setSeenBy(announcement.id)}>
                      Who has seen it
                    </button>
                  </div>
                )}
                <div className={styles.cardActions}>
                  <button type="button" className={styles.ghost} onClick={() => setEditing(announcement)}>
                    Edit
                  </button>
                  <button type="button" className={styles.ghost} onClick={() => setToDelete(announcement)}>
                    Delete
                  </button>
                </div>
              </li>
            );
          })}
        </ul>
      )}
      {editing && (
        <AnnouncementForm
          key={editing === 'new' ? 'new' : editing.id}
          announcement={editing === 'new' ? null : editing}
          ackAvailable={reach.enabled}
          ackInitial={editedRow}
          onSave={saveAnnouncement}
          onCancel={() => setEditing(null)}
        />
      )}
      <Prompt
        header="Delete Announcement"
        text="This action is irreversible. Are you sure you want to delete this announcement?"
        show={toDelete !== null}
        setShow={(show) => !show && setToDelete(null)}
        onClick={() => void confirmDelete()}
      />
      {seenBy && (
        <ParentSignals
          kind="ANNOUNCEMENT"
          id={seenBy}
          onClose={() => {
            setSeenBy(null);
            reach.refetch();
          }}
        />
      )}
    </div>
  );
}
