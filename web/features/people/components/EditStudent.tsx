import { useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { Button } from '@/core/ui/kit/Button';
import { Spinner } from '@/core/ui/kit/Spinner';
import { updateStudent } from '../api/studentMutations';
import { useStudentFormLists } from '../hooks/useStudentFormLists';
import { EMPTY_STUDENT_FORM, type StudentFormValues } from '../utils/studentForm';
import { formValuesFromStudent, storedStudentCopy, updateStudentInput } from '../utils/studentRecords';
import { StudentForm } from './StudentForm';
import styles from './StudentForm.module.css';

/** Edits a student of the local store; a student the store lacks is asked of the server once. */
export function EditStudent() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const lists = useStudentFormLists();
  const student = useLoadFromDB<Record<string, unknown>>({ store: 'students', id, enabled: !!id });
  const record = student.items[0] ?? null;
  const { save, isOnline } = useOfflineSave({ store: 'students', reload: student.reload });
  const fetched = useSyncFetch('students', { id }, { skip: !id || student.loading || record !== null });
  const [settled, setSettled] = useState(false);
  const [values, setValues] = useState<StudentFormValues>(EMPTY_STUDENT_FORM);
  const [touched, setTouched] = useState(false);
  const filledFor = useRef<string | null>(null);

  const { reload } = student;
  useEffect(() => {
    if (fetched.status === 'success') void reload().finally(() => setSettled(true));
    else if (fetched.status === 'error') setSettled(true);
  }, [fetched.status, reload]);

  // The form is filled once per record; a later read (a sync) leaves what is being typed alone.
  useEffect(() => {
    if (!record || filledFor.current === record.id) return;
    filledFor.current = String(record.id);
    setValues(formValuesFromStudent(record, lists.classes));
    setTouched(false);
  }, [record, lists.classes]);

  // The classes may arrive after the record: the section then finds its class.
  useEffect(() => {
    if (values.classId || !values.sectionId) return;
    const owner = lists.classes.find((c) => c.sections.some((s) => s.id === values.sectionId));
    if (owner) setValues((v) => ({ ...v, classId: owner.id }));
  }, [lists.classes, values.classId, values.sectionId]);

  if (!id) return <p className={styles.state}>No student was specified.</p>;
  if (!record) {
    const gaveUp = !student.loading && (settled || (!isOnline && fetched.status !== 'loading'));
    if (!gaveUp) return <Spinner message="Loading student…" />;
    return (
      <div className={styles.state}>
        <p>This student could not be found.</p>
        <Button onClick={() => navigate(-1)}> Go back</Button>
      </div>
    );
  }

  const update = async (complete: StudentFormValues) => {
    const input = updateStudentInput(complete, lists.schoolId, id);
    const saved = await save<{ updateStudent?: Record<string, unknown> | null }>({
      mutate: (withLinks) => updateStudent(withLinks(input)),
      pickRecord: (data) => storedStudentCopy(data?.updateStudent, input, 'update'),
      localRecord: input,
      successMessage: 'Student updated successfully',
    });
    if (saved !== false) navigate(`/admin/students/${id}`);
  };

  const form = { lists, values, setValues, touched, setTouched, isOnline };
  return <StudentForm mode="edit" {...form} onSave={update} />;
}
