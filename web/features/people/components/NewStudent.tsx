import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { newLocalId } from '@/core/sync/hooks/localId';
import { createStudent } from '../api/studentMutations';
import { useStudentFormLists } from '../hooks/useStudentFormLists';
import { EMPTY_STUDENT_FORM, type StudentFormValues } from '../utils/studentForm';
import { createStudentInput, storedStudentCopy } from '../utils/studentRecords';
import { StudentForm } from './StudentForm';

/** Registers a student: online through the server, offline into the local store under a local id. */
export function NewStudent() {
  const navigate = useNavigate();
  const lists = useStudentFormLists();
  const { save, isOnline } = useOfflineSave({ store: 'students' });
  const [values, setValues] = useState<StudentFormValues>(EMPTY_STUDENT_FORM);
  const [touched, setTouched] = useState(false);

  const register = async (complete: StudentFormValues) => {
    const input = createStudentInput(complete, lists.schoolId);
    const saved = await save<{ createStudent?: Record<string, unknown> | null }>({
      mutate: (withLinks) => createStudent(withLinks(input)),
      pickRecord: (data) => storedStudentCopy(data?.createStudent, input, 'create'),
      localRecord: { ...input, id: newLocalId() },
      successMessage: 'Registered student successfully',
    });
    if (saved && typeof saved === 'object' && typeof saved.id === 'string') navigate(`/admin/students/${saved.id}`);
  };

  const form = { lists, values, setValues, touched, setTouched, isOnline };
  return <StudentForm mode="register" {...form} onSave={register} />;
}
