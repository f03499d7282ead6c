import { useEffect, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { DB } from '@/core/data/DB';
import type { Assignment, RosterStudent } from '../types';
import { rosterOf } from '../utils/assignments';
import { AssignmentDetail } from './AssignmentDetail';

/** The signed-in teacher's page of one assignment, at teacher/assignments/:id. */
export function TeacherAssignmentDetailPage() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const id = pathname.split('/').filter(Boolean).pop() ?? '';
  const teacher = useAppSelector((state) => state.teacher.teacher as { id?: string } | null);
  // Undefined until the local copy has been read; null when there is none.
  const [record, setRecord] = useState<Assignment | null | undefined>(undefined);
  const sectionId = record?.class?.id ?? record?.classId ?? null;
  const subjectId = record?.subject?.id ?? null;
  const [students, setStudents] = useState<RosterStudent[]>([]);

  useEffect(() => {
    let current = true;
    setRecord(undefined);
    DB.get('assignments_with_details', id)
      .then((found) => {
        if (current) setRecord(found && !found._decryptionFailed ? (found as unknown as Assignment) : null);
      })
      .catch((failure: unknown) => {
        console.warn('[TeacherAssignmentDetailPage] could not read the assignment:', failure);
        if (current) setRecord(null);
      });
    return () => {
      current = false;
    };
  }, [id]);

  useEffect(() => {
    if (!sectionId) return;
    let current = true;
    DB.getByField('students_with_class', 'class_id', sectionId)
      .then((rows) => {
        if (current) setStudents(rosterOf(rows as unknown as RosterStudent[], subjectId));
      })
      .catch((failure: unknown) => console.warn('[TeacherAssignmentDetailPage] could not read the roster:', failure));
    return () => {
      current = false;
    };
  }, [sectionId, subjectId]);

  if (record === undefined) return null;
  return (
    <AssignmentDetail
      key={id}
      assignmentId={id}
      teacher={teacher?.id ? { id: teacher.id } : null}
      onBack={() => navigate(teacherLinks.assignments())}
      assignmentObject={record}
      students={students}
    />
  );
}
