import { Icon } from '@mdi/react';
import { mdiBookPlus } from '@mdi/js';
import { useEffect, useMemo, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useEducationSystemLevels } from '../hooks/useEducationSystemLevels';
import { useAssignmentSaves } from '../hooks/useSubjectSaves';
import { useBusy } from '../hooks/useBusy';
import { subjectName } from '../utils/subjects';
import { AssignmentRow } from './AssignmentRow';
import { AddAssignmentRow } from './AddAssignmentRow';
import styles from './Subjects.module.css';

type Rec = Record<string, unknown>;

export interface TeacherSubjectAssignmentsProps {
  teacherId: string;
  /** Called after every change that went through. */
  onChange?: () => void;
}

/** The subjects one teacher teaches, with their classes; for the teacher's edit page. */
export function TeacherSubjectAssignments({ teacherId, onChange }: TeacherSubjectAssignmentsProps) {
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const { classNames, categories } = useEducationSystemLevels();
  const filters = useMemo(() => ({ teacherId }), [teacherId]);
  const assignments = useLoadFromDB<Rec>({ store: 'subject_assignments_with_details', filters, pageSize: 200 });
  const [subjects, setSubjects] = useState<Rec[] | null>(null);
  const afterChange = () => {
    void assignments.reload();
    onChange?.();
  };
  const { add, setClasses, remove, isOnline } = useAssignmentSaves('subject', afterChange);
  const [adding, setAdding] = useState(false);
  const [subject, setSubject] = useState('');
  const [classes, setNewClasses] = useState<number[]>([]);
  const { busy, run } = useBusy();

  useEffect(() => {
    let live = true;
    DB.getAll('subjects')
      .then((rows) => live && setSubjects(rows as Rec[]))
      .catch((error: unknown) => {
        console.error('[TeacherSubjectAssignments] subjects read failed:', error);
        if (live) setSubjects([]);
      });
    return () => {
      live = false;
    };
  }, []);

  const assigned = new Set(assignments.items.map((a) => String(a.subjectId ?? '')));
  const offered = (subjects ?? []).filter((s) => !assigned.has(String(s.id)));

  async function addSubject() {
    if (!subject) return;
    const saved = await run(() => add({ subject, teacher: teacherId, school: schoolId, classes }, 'Subject added'));
    if (saved) {
      setAdding(false);
      setSubject('');
      setNewClasses([]);
    }
  }

  const loading = assignments.loading || subjects === null;

  return (
    <section className={styles.panel} aria-label="Subjects & classes">
      <header className={styles.panelHead}>
        <h2> Subjects &amp; classes</h2>
        {!isOnline && <span className={styles.offline}> Offline: changes sync later</span>}
      </header>
      {loading && assignments.items.length === 0 ? (
        <Spinner />
      ) : assignments.items.length === 0 ? (
        <p className={styles.muted}>No subjects assigned yet</p>
      ) : (
        <ul className={styles.assignments}>
          {assignments.items.map((assignment) => {
            const name = (assignment.subject as Rec | null)?.name;
            return (
              <AssignmentRow
                key={String(assignment.id)}
                title={name ? subjectName(name) : 'Unknown subject'}
                classes={Array.isArray(assignment.classes) ? (assignment.classes as number[]) : []}
                levels={classNames}
                categories={categories}
                busy={busy}
                onSaveClasses={(next) => run(() => setClasses(String(assignment.id), next))}
                onRemove={() => void run(() => remove(String(assignment.id), 'Subject removed'))}
              />
            );
          })}
        </ul>
      )}
      {adding ? (
        <AddAssignmentRow
          placeholder="Select a subject…"
          options={offered.map((s) => ({ id: String(s.id), name: subjectName(s.name) }))}
          value={subject}
          onChange={setSubject}
          levels={classNames}
          categories={categories}
          classes={classes}
          onClasses={setNewClasses}
          busy={busy}
          onAdd={() => void addSubject()}
          onClose={() => setAdding(false)}
        />
      ) : (
        <>
          <button
            type="button"
            className={styles.ghost}
            disabled={offered.length === 0}
            onClick={() => setAdding(true)}
          >
            <Icon path={mdiBookPlus} size={0.7} aria-hidden="true" /> Add a subject
          </button>
          {!loading && offered.length === 0 && (
            <p className={styles.muted}>
              {(subjects ?? []).length === 0
                ? 'No subjects exist for this school yet.'
                : 'Every subject at this school is already assigned to this teacher.'}
            </p>
          )}
        </>
      )}
    </section>
  );
}
