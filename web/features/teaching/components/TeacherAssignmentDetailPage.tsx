import { useContext, useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { DB } from '@/core/data/DB';
import { SyncEventsContext } from '@/core/data/syncEvents';
import type { Assignment, RosterStudent } from '../types';
import { rosterOf } from '../utils/assignments';
import { AssignmentDetail } from './AssignmentDetail';

/** The stores whose arrival by a sync reads the assignment and its roster again. */
const SOURCES = new Set(['assignments', 'students']);

/** The signed-in teacher's page of one assignment, at teacher/assignments/:id. */
export function TeacherAssignmentDetailPage() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const id = pathname.split('/').filter(Boolean).pop() ?? '';
  const teacher = useAppSelector((state) => state.teacher.teacher as { id?: string } | null);
  // The local copy read for an id: undefined until read for this page's id; null when there is none.
  const [read, setRead] = useState<{ id: string; record: Assignment | null } | null>(null);
  const record = read?.id === id ? read.record : undefined;
  // The section and subject of what is shown, which the server's answer may bring before any local copy.
  const [shownPlace, setPlace] = useState<{ id: string; sectionId: string | null; subjectId: string | null } | null>(
    null,
  );
  const place = shownPlace?.id === id ? shownPlace : { sectionId: null, subjectId: null };
  const [students, setStudents] = useState<RosterStudent[]>([]);
  const [generation, setGeneration] = useState(0);
  const syncEvents = useContext(SyncEventsContext);

  useEffect(
    () =>
      syncEvents?.on('syncSuccess', (event) => {
        if (event.pulled && SOURCES.has(event.store)) setGeneration((n) => n + 1);
      }),
    [syncEvents],
  );

  useEffect(() => {
    let current = true;
    DB.get('assignments_with_details', id)
      .then((found) => {
        if (current)
          setRead({ id, record: found && !found._decryptionFailed ? (found as unknown as Assignment) : null });
      })
      .catch((failure: unknown) => {
        console.warn('[TeacherAssignmentDetailPage] could not read the assignment:', failure);
        if (current) setRead({ id, record: null });
      });
    return () => {
      current = false;
    };
  }, [id, generation]);

  const sectionId = place.sectionId ?? record?.class?.id ?? record?.classId ?? null;
  const subjectId = place.subjectId ?? record?.subject?.id ?? null;
  useEffect(() => {
    if (!sectionId) return undefined;
    let current = true;
    DB.getByField('students_with_class', 'class_id', sectionId)
      .then((rows) => {
        if (current) setStudents(rosterOf(rows as unknown as RosterStudent[], subjectId));
      })
      .catch((failure: unknown) => console.warn('[TeacherAssignmentDetailPage] could not read the roster:', failure));
    return () => {
      current = false;
    };
  }, [sectionId, subjectId, generation]);

  if (record === undefined) return null;
  return (
    <AssignmentDetail
      key={id}
      assignmentId={id}
      teacher={teacher?.id ? { id: teacher.id } : null}
      onBack={() => navigate(teacherLinks.assignments())}
      assignmentObject={record}
      students={students}
      onShown={(shown) =>
        setPlace({
          id,
          sectionId: shown.class?.id ?? shown.classId ?? null,
          subjectId: shown.subject?.id ?? shown.subjectId ?? null,
        })
      }
    />
  );
}
