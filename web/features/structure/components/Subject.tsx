import { Icon } from '@mdi/react';
import { mdiArrowLeft, mdiDelete, mdiRefresh } from '@mdi/js';
import { useCallback, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useServerRefresh } from '@/core/sync/hooks/useServerRefresh';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { confirmDialog } from '@/core/ui/confirm/confirmDialog';
import { Spinner } from '@/core/ui/kit/Spinner';
import { GET_SUBJECT_DETAIL, type SubjectAnswer } from '../api/subjects';
import { useSubjectRemoval } from '../hooks/useSubjectSaves';
import { removeSubjectQuestion, subjectPageMeta } from '../utils/subjects';
import { SubjectDetailsCard } from './SubjectDetailsCard';
import { SubjectTeachers } from './SubjectTeachers';
import styles from './Subjects.module.css';

interface SubjectRow extends Record<string, unknown> {
  id: string;
  name?: string | null;
  category?: string | null;
  type?: string | null;
  updatedAt?: string | null;
}

/** The server's copy of a subject as the local store keeps it. */
function pickForDB(answer: unknown) {
  const subject = answer as SubjectAnswer | null;
  if (!subject?.id || subject._deleted) return null;
  const { id, name, category, type, school, updatedAt, deletedAt } = subject;
  return { id, name, category, type, school, updatedAt, deletedAt };
}

/** One subject: its details and the teachers who teach it. */
export function Subject() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const engine = useOptionalSyncEngine();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const local = useLoadFromDB<SubjectRow>({ store: 'subjects_with_assignments', id, enabled: !!id });
  const server = useServerRefresh(GET_SUBJECT_DETAIL, { id, store: 'subjects', dataKey: 'subject', pickForDB });
  const { remove, isOnline } = useSubjectRemoval();
  const [count, setCount] = useState(0);
  const [removing, setRemoving] = useState(false);
  const subject = local.items[0] ?? null;
  const reloadLocal = local.reload;
  const onCount = useCallback((n: number) => setCount(n), []);

  const refresh = () => {
    void reloadLocal();
    if (isOnline) void server.refetch();
  };

  async function removeSubject() {
    if (!subject) return;
    const confirmed = await confirmDialog(removeSubjectQuestion(subject.name, isOnline), {
      confirmLabel: 'Remove subject',
    });
    if (!confirmed) return;
    setRemoving(true);
    const done = await remove(subject.id);
    setRemoving(false);
    if (!done) return;
    if (isOnline && engine) {
      await Promise.all([engine.syncOne('subjects'), engine.syncOne('subject_assignments')]).catch(() => undefined);
    }
    navigate(-1);
  }

  if (!subject) {
    if (local.loading || (server.loading && !server.data)) {
      return (
        <div className={styles.page}>
          <Spinner message="Loading subject…" />
        </div>
      );
    }
    return (
      <div className={styles.page}>
        <p>Subject not found.</p>
        <button type="button" className={styles.ghost} onClick={() => navigate(-1)}>
          <Icon path={mdiArrowLeft} size={0.7} aria-hidden="true" /> Back to subjects
        </button>
      </div>
    );
  }

  return (
    <div className={styles.page}>
      <div className={styles.toolbar}>
        <button type="button" className={styles.ghost} onClick={() => navigate(-1)}>
          <Icon path={mdiArrowLeft} size={0.7} aria-hidden="true" /> Back
        </button>
        <button type="button" className={styles.ghost} onClick={refresh}>
          <Icon path={mdiRefresh} size={0.7} aria-hidden="true" /> Refresh
        </button>
        {!isOnline && <span className={styles.offline}> Offline — changes will sync later</span>}
      </div>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>{String(subject.name ?? '')}</h1>
          <p className={styles.muted}>{subjectPageMeta(subject)}</p>
        </div>
        <span className={styles.badge}>
          {count} {count === 1 ? 'Assignment' : 'Assignments'}
        </span>
      </header>
      <SubjectDetailsCard key={String(subject.updatedAt ?? '')} subject={subject} reload={reloadLocal} />
      <SubjectTeachers subjectId={subject.id} schoolId={schoolId} reloadSubject={reloadLocal} onCount={onCount} />
      <div>
        <button type="button" className={styles.danger} disabled={removing} onClick={() => void removeSubject()}>
          <Icon path={mdiDelete} size={0.7} aria-hidden="true" /> {removing ? 'Removing…' : 'Remove subject'}
        </button>
      </div>
    </div>
  );
}
