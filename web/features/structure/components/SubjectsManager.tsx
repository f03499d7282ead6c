import { Icon } from '@mdi/react';
import { mdiBookOpenVariant, mdiPlus } from '@mdi/js';
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { assignmentBadge, assignmentCount, subjectCardMeta, subjectCountText } from '../utils/subjects';
import { NewSubjectDialog } from './NewSubjectDialog';
import styles from './Subjects.module.css';

interface SubjectRow extends Record<string, unknown> {
  id: string;
  name?: string | null;
  isDirty?: boolean | number | null;
  type?: unknown;
  category?: unknown;
  totalAssignments?: unknown;
  assignments?: unknown;
}

/** The school's subjects: searched, opened, and new ones added. */
export function SubjectsManager() {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const { items, reload, loading } = useLoadFromDB<SubjectRow>({ store: 'subjects_with_assignments', pageSize: 300 });
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);

  const shown = useMemo(() => {
    const text = search.trim().toLowerCase();
    return text
      ? items.filter((s) =>
          String(s.name ?? '')
            .toLowerCase()
            .includes(text),
        )
      : items;
  }, [items, search]);

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>
            <Icon path={mdiBookOpenVariant} size={0.9} aria-hidden="true" /> Subjects
            {!isOnline && <span className={styles.offline}> Offline</span>}
          </h1>
          <p className={styles.muted}>Manage subjects and their teacher/class assignments</p>
        </div>
        <button type="button" className={styles.button} onClick={() => setCreating(true)}>
          <Icon path={mdiPlus} size={0.7} aria-hidden="true" /> New subject
        </button>
      </header>
      <div className={styles.toolbar}>
        <input
          className={styles.input}
          placeholder="Search subjects…"
          aria-label="Search subjects…"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <span className={styles.muted}>{subjectCountText(shown.length)}</span>
      </div>
      {!loading && shown.length === 0 ? (
        <p className={styles.muted}>{search.trim() ? 'No subjects match your search.' : 'No subjects yet.'}</p>
      ) : (
        <div className={styles.cards}>
          {shown.map((subject) => (
            <button
              key={subject.id}
              type="button"
              className={styles.card}
              data-testid="subject-card"
              onClick={() => navigate(adminLinks.subject(subject.id))}
            >
              <span className={styles.cardTitle}>
                {String(subject.name ?? '')}
                {(subject.isDirty === true || subject.isDirty === 1) && (
                  <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />
                )}
              </span>
              <span className={styles.muted}>{subjectCardMeta(subject)}</span>
              <span className={styles.badge}>{assignmentBadge(assignmentCount(subject))}</span>
            </button>
          ))}
        </div>
      )}
      {creating && <NewSubjectDialog schoolId={schoolId} reload={reload} onClose={() => setCreating(false)} />}
    </div>
  );
}
