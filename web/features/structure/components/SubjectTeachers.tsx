import { Icon } from '@mdi/react';
import { mdiAccountPlus } from '@mdi/js';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { errorText } from '@/core/data/errors';
import { useEducationSystemLevels } from '../hooks/useEducationSystemLevels';
import { useAssignmentSaves } from '../hooks/useSubjectSaves';
import { useBusy } from '../hooks/useBusy';
import { AssignmentRow } from './AssignmentRow';
import { AddAssignmentRow } from './AddAssignmentRow';
import styles from './Subjects.module.css';

type Rec = Record<string, unknown>;

export interface SubjectTeachersProps {
  subjectId: string;
  schoolId: string;
  /** Reads the subject again after a change (its assignment count). */
  reloadSubject: () => unknown;
  onCount?: (count: number) => void;
}

/** The teachers of a subject with their classes; assigned, re-classed and removed here. */
export function SubjectTeachers({ subjectId, schoolId, reloadSubject, onCount }: SubjectTeachersProps) {
  const engine = useOptionalSyncEngine();
  const { classNames, categories } = useEducationSystemLevels();
  const filters = useMemo(() => ({ subjectId }), [subjectId]);
  const assignments = useLoadFromDB<Rec>({ store: 'subject_assignments_with_details', filters, pageSize: 50 });
  const teachers = useLoadFromDB<Rec>({ store: 'teachers', pageSize: 300 });
  const reload = assignments.reload;
  const afterChange = () => {
    void reload();
    void reloadSubject();
  };
  const { add, setClasses, remove, isOnline } = useAssignmentSaves('teacher', afterChange);
  const [adding, setAdding] = useState(false);
  const [teacher, setTeacher] = useState('');
  const [classes, setNewClasses] = useState<number[]>([]);
  const { busy, run } = useBusy();
  const pulled = useRef<string | null>(null);

  useSyncReload('subject_assignments', reload);
  useEffect(() => {
    onCount?.(assignments.total);
  }, [assignments.total, onCount]);
  useEffect(() => {
    if (!isOnline || !engine || pulled.current === subjectId) return;
    pulled.current = subjectId;
    engine.syncOne('subject_assignments').catch((error: unknown) => console.error('[Subject]', errorText(error)));
  }, [engine, isOnline, subjectId]);

  const assigned = new Set(assignments.items.map((a) => String(a.teacherId ?? '')));
  const offered = teachers.items.filter((t) => !assigned.has(String(t.id)));

  async function addTeacher() {
    if (!teacher) return;
    const saved = await run(() => add({ subject: subjectId, teacher, school: schoolId, classes }, 'Assignment added'));
    if (saved) {
      setAdding(false);
      setTeacher('');
      setNewClasses([]);
    }
  }

  return (
    <section className={styles.panel} aria-label="Teacher assignments">
      <header className={styles.panelHead}>
        <h2>Teacher assignments</h2>
        {!adding && (
          <button type="button" className={styles.ghost} onClick={() => setAdding(true)}>
            <Icon path={mdiAccountPlus} size={0.7} aria-hidden="true" /> Assign a teacher
          </button>
        )}
      </header>
      {adding && (
        <AddAssignmentRow
          placeholder="Select a teacher…"
          options={offered.map((t) => ({ id: String(t.id), name: formatPersonName(t) }))}
          value={teacher}
          onChange={setTeacher}
          levels={classNames}
          categories={categories}
          classes={classes}
          onClasses={setNewClasses}
          busy={busy}
          onAdd={() => void addTeacher()}
          onClose={() => setAdding(false)}
        />
      )}
      {assignments.items.length === 0 && !assignments.loading ? (
        <p className={styles.muted}>No teachers assigned to this subject yet</p>
      ) : (
        <ul className={styles.assignments}>
          {assignments.items.map((assignment) => (
            <AssignmentRow
              key={String(assignment.id)}
              title={assignment.teacher ? formatPersonName(assignment.teacher as Rec) : 'Unknown teacher'}
              classes={Array.isArray(assignment.classes) ? (assignment.classes as number[]) : []}
              levels={classNames}
              categories={categories}
              busy={busy}
              onSaveClasses={(next) => run(() => setClasses(String(assignment.id), next))}
              onRemove={() => void run(() => remove(String(assignment.id), 'Assignment removed'))}
            />
          ))}
        </ul>
      )}
      {assignments.hasMore && (
        <button type="button" className={styles.ghost} onClick={() => void assignments.loadMore()}>
          Load more assignments
        </button>
      )}
    </section>
  );
}
