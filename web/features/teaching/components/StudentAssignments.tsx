import { useEffect, useMemo, useState } from 'react';
import { useParams } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import { KitSelect } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { Assignment } from '../types';
import { adminRowOf } from '../utils/adminAssignments';
import { readStudentSection } from '../utils/studentSection';
import { formatOpensLabel } from '../utils/assignments';
import { studentDueText, studentRowState, typeLabel } from '../utils/assignmentViews';
import styles from './AdminAssignments.module.css';

/** A student record that could not be read (or is missing): not the same as a student in no class. */
const UNREADABLE = 'unreadable' as const;

const CHIP_COLOURS = { ok: '#059669', info: '#2563EB', bad: '#DC2626', plain: '#64748B' } as const;

/** The administrator's student page tab: the published work of the student's class and how the student did. */
export function StudentAssignments() {
  const { id = '' } = useParams();
  // undefined while reading; the section (null: in no class) once read.
  const [placement, setPlacement] = useState<{ section: string | null } | typeof UNREADABLE | undefined>(undefined);
  const [list, setList] = useState<Assignment[] | null>(null);
  const [subject, setSubject] = useState('');

  useEffect(() => {
    if (!id) return;
    let current = true;
    setPlacement(undefined);
    readStudentSection(id)
      .then((section) => current && setPlacement(section === undefined ? UNREADABLE : { section }))
      .catch((error) => {
        console.error('[StudentAssignments] student read failed:', error);
        if (current) setPlacement(UNREADABLE);
      });
    return () => {
      current = false;
    };
  }, [id]);

  const sectionId = placement && placement !== UNREADABLE ? placement.section : null;
  useEffect(() => {
    if (!sectionId) return;
    let current = true;
    DB.getPage('assignments_with_details', 500, 0, { clause: 'class_id = ?', params: [sectionId] }, 'due_date DESC')
      .then((page) => {
        if (!current) return;
        const rows = (page.items as unknown as Assignment[]).map(adminRowOf).filter((a) => a.status !== 'DRAFT');
        setList(rows);
      })
      .catch((error) => {
        console.error('[StudentAssignments] read failed:', error);
        if (current) setList([]);
      });
    return () => {
      current = false;
    };
  }, [sectionId]);

  const subjects = useMemo(() => {
    const byId = new Map<string, string>();
    for (const a of list ?? []) if (a.subject?.id) byId.set(a.subject.id, a.subject.name ?? a.subject.id);
    return [...byId].sort((a, b) => a[1].localeCompare(b[1]));
  }, [list]);

  if (!id) return null;
  if (placement === undefined || (sectionId && list === null)) return <Spinner message="Loading assignments…" />;
  if (placement === UNREADABLE) return <p className={styles.empty}>This student&apos;s record could not be read.</p>;
  if (!sectionId) return <p className={styles.empty}>This student hasn&apos;t been placed in a class.</p>;
  const shown = (list ?? []).filter((a) => !subject || a.subject?.id === subject);
  const now = Date.now();

  return (
    <section>
      <div className={styles.row}>
        <h2>Assignments</h2>
        <KitSelect
          aria-label="Subject"
          placeholder="All subjects"
          options={subjects}
          value={subject}
          onChange={(e) => setSubject(e.target.value)}
        />
      </div>
      {shown.length === 0 ? (
        <p className={styles.empty}>No assignments for this student&apos;s class.</p>
      ) : (
        <table className={styles.table}>
          <thead>
            <tr>
              {['Title', 'Subject', 'Type', 'Due', 'Submission', 'Score'].map((h) => (
                <th key={h}>{h}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {shown.map((a) => {
              const state = studentRowState(a, id, now);
              const opens = formatOpensLabel(a.opensAt, now);
              return (
                <tr key={a.id}>
                  <td>{a.title}</td>
                  <td>{a.subject?.name || '—'}</td>
                  <td>{typeLabel(a.assignmentType)}</td>
                  <td>
                    {studentDueText(a.dueDate)}
                    {opens && <span className={styles.sub}>{opens}</span>}
                  </td>
                  <td>
                    <span className={styles.studentChip} style={{ color: CHIP_COLOURS[state.chip.tone] }}>
                      {state.chip.label}
                    </span>
                  </td>
                  <td>{state.score}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
