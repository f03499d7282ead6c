import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { isInActiveClass } from '@/core/format/activeClass';
import { KitBadge, KitButton, KitInput, KitPage, kitStyles } from '@/core/ui/compact/kit';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useTeacherTeachingOptions } from '../hooks/useTeacherTeachingOptions';
import { useTeacherAssignmentActions } from '../hooks/useTeacherAssignmentActions';
import { useAssignmentSync, useSettled } from '../hooks/useAssignmentSync';
import type { Assignment, RosterStudent } from '../types';
import type { SectionRecord, TeacherSubjectEntry } from '../utils/assignmentForm';
import { classRosterOf, statusCounts } from '../utils/teacherAssignments';
import { AssignmentCard } from './AssignmentCard';
import { AssignmentForm } from './AssignmentForm';
import { AssignmentGradesModal, AssignmentSubmissionsModal, DeleteAssignmentPrompt } from './AssignmentListDialogs';
import styles from './Assignments.module.css';

export const SEARCH_DELAY_MS = 300;
const PAGE_SIZE = 50;
const SYNCED_STORES = ['assignments', 'subjects', 'class_sections'];
const STATUS_FILTERS: ReadonlyArray<readonly [string, string]> = [
  ['', 'All statuses'],
  ['DRAFT', 'Draft'],
  ['PUBLISHED', 'Published'],
  ['CLOSED', 'Closed'],
  ['ARCHIVED', 'Archived'],
];

type Open = { kind: 'form' } | { kind: 'grades' | 'submissions' | 'delete'; assignment: Assignment } | null;

/** The teacher's assignments, from the local store and working offline: create, publish, close, delete and grade. */
export function TeacherAssignments() {
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const options = useTeacherTeachingOptions();
  const teacherId = typeof options.teacher?.id === 'string' ? options.teacher.id : null;
  const schoolId = options.schoolId;
  const [search, setSearch] = useState('');
  const settledSearch = useSettled(search, SEARCH_DELAY_MS);
  const [status, setStatus] = useState('');
  const [open, setOpen] = useState<Open>(null);

  const filters = useMemo(
    () => ({ teacherId: teacherId ?? '', schoolId: schoolId ?? '', ...(status ? { status } : {}) }),
    [teacherId, schoolId, status],
  );
  const list = useLoadFromDB<Assignment>({
    store: 'assignments_with_details',
    ftsStore: 'assignments',
    searchFields: ['title', 'description'],
    search: settledSearch.trim(),
    filters,
    pageSize: PAGE_SIZE,
    orderBy: 'updated_at DESC',
    enabled: Boolean(teacherId && schoolId),
  });
  const sections = useLoadFromDB<SectionRecord>({ store: 'class_sections_with_details', pageSize: 500 });
  const students = useLoadFromDB<RosterStudent & { classId?: string }>({ store: 'students', pageSize: 500 });
  const graduated = useMemo(
    () => new Set(sections.items.filter((s) => !isInActiveClass(s)).map((s) => s.id)),
    [sections.items],
  );
  const { subjects: teacherSubjects, gradesForSubject, terms, currentTermId } = options;
  const subjectEntries = useMemo<TeacherSubjectEntry[]>(
    () =>
      teacherSubjects.map((subject) => ({
        subject,
        classes: gradesForSubject(subject.id).map((g) => g.classGrade),
      })),
    [teacherSubjects, gradesForSubject],
  );
  const reload = list.reload;
  const actions = useTeacherAssignmentActions({ isOnline, schoolId, teacherId, reload });
  const sentinel = useLoadMoreSentinel(list.hasMore, list.loadMore);
  const counts = statusCounts(list.items);

  const { sync, userSyncing } = useAssignmentSync({
    stores: SYNCED_STORES,
    isOnline,
    logPrefix: '[TeacherAssignments]',
    after: reload,
  });

  const rosterFor = (assignment: Assignment) => classRosterOf(students.items, assignment);
  const starting = list.loading && list.items.length === 0;

  return (
    <KitPage
      title={<>Assignments {!isOnline && <KitBadge tone="warn">Offline</KitBadge>}</>}
      actions={
        <>
          <KitButton kind="ghost" disabled={!isOnline || userSyncing} onClick={() => void sync(true)}>
            {userSyncing ? 'Syncing…' : '↻ Sync'}
          </KitButton>
          <KitButton onClick={() => setOpen({ kind: 'form' })}>+ New Assignment</KitButton>
        </>
      }
    >
      <div className={styles.strip}>
        {(
          [
            ['Total', list.total, ''],
            ['Published', counts.published, styles.blue],
            ['Draft', counts.draft, styles.amber],
            ['Overdue', counts.overdue, styles.red],
          ] as const
        ).map(([label, value, tone]) => (
          <div key={label} className={styles.figure} role="group" aria-label={label}>
            <strong className={tone}>{value}</strong>
            <span className={styles.figureLabel}>{label}</span>
          </div>
        ))}
      </div>
      <div className={styles.formRow}>
        <KitInput placeholder="Search assignments…" value={search} onChange={(e) => setSearch(e.target.value)} />
        {search && (
          <KitButton kind="ghost" aria-label="Clear search" onClick={() => setSearch('')}>
            ✕
          </KitButton>
        )}
        <select
          className={kitStyles.input}
          aria-label="Status"
          value={status}
          onChange={(e) => setStatus(e.target.value)}
        >
          {STATUS_FILTERS.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </div>
      {starting ? (
        <p className={styles.empty}>Loading assignments…</p>
      ) : list.items.length === 0 ? (
        <div className={styles.empty}>
          <p>No assignments found.</p>
          <KitButton onClick={() => setOpen({ kind: 'form' })}>Create your first assignment</KitButton>
        </div>
      ) : (
        <div className={styles.grid}>
          {list.items.map((assignment) => (
            <AssignmentCard
              key={assignment.id}
              assignment={assignment}
              classGraduated={graduated.has(assignment.class?.id ?? assignment.classId ?? '')}
              onOpen={() => navigate(teacherLinks.assignment(assignment.id))}
              onDelete={() => setOpen({ kind: 'delete', assignment })}
              onPublish={() => void actions.changeStatus(assignment, 'publish')}
              onClose={() => void actions.changeStatus(assignment, 'close')}
              onGrade={() => setOpen({ kind: 'grades', assignment })}
              onSubmissions={() => setOpen({ kind: 'submissions', assignment })}
              publishingId={actions.busy?.kind === 'publish' ? actions.busy.id : null}
              closingId={actions.busy?.kind === 'close' ? actions.busy.id : null}
            />
          ))}
        </div>
      )}
      <div ref={sentinel} className={styles.sentinel} />
      {list.hasMore && list.items.length > 0 && <p className={styles.muted}>Loading more…</p>}
      {open?.kind === 'form' && (
        <AssignmentForm
          subjects={subjectEntries}
          classes={sections.items}
          terms={terms}
          currentTerm={Math.max(
            0,
            terms.findIndex((t) => t.id === currentTermId),
          )}
          isSaving={actions.creating}
          onSave={(payload) =>
            void actions.create(payload).then((done) => {
              if (done) setOpen(null);
            })
          }
          onClose={() => setOpen(null)}
        />
      )}
      {open?.kind === 'grades' && (
        <AssignmentGradesModal
          assignment={open.assignment}
          students={rosterFor(open.assignment)}
          isSaving={actions.savingGrades}
          onSave={(entries) =>
            void actions.saveGrades(open.assignment, entries).then((done) => {
              if (done) setOpen(null);
            })
          }
          onClose={() => setOpen(null)}
        />
      )}
      {open?.kind === 'submissions' && (
        <AssignmentSubmissionsModal
          assignment={open.assignment}
          students={rosterFor(open.assignment)}
          onClose={() => setOpen(null)}
        />
      )}
      {open?.kind === 'delete' && (
        <DeleteAssignmentPrompt
          assignment={open.assignment}
          isDeleting={actions.busy?.kind === 'delete'}
          onConfirm={() => void actions.remove(open.assignment).finally(() => setOpen(null))}
          onCancel={() => setOpen(null)}
        />
      )}
    </KitPage>
  );
}
