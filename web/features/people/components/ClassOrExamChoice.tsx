/**
 * Where a student is placed, in the student form: a class and one of its sections (choosing another
 * class clears the section), or for an exam-only candidate the exam paper they sit instead.
 */
import type { Dispatch, ReactNode, SetStateAction } from 'react';
import { titleCase } from '@/core/format/textCase';
import type { StudentFormLists } from '../hooks/useStudentFormLists';
import type { StudentFormValues } from '../utils/studentForm';

export interface ClassOrExamChoiceProps {
  /** An exam-only candidate, who is placed in no class. */
  external: boolean;
  lists: StudentFormLists;
  values: StudentFormValues;
  setValues: Dispatch<SetStateAction<StudentFormValues>>;
  /** What the section still needs, shown beside it. */
  note: ReactNode;
}

export function ClassOrExamChoice({ external, lists, values, setValues, note }: ClassOrExamChoiceProps) {
  const chosenClass = lists.classes.find((c) => c.id === values.classId);
  return external ? (
    <select
      aria-label="Exam paper"
      value={values.externalExamType}
      onChange={(e) => setValues((v) => ({ ...v, externalExamType: e.target.value }))}
    >
      <option value="">Exam paper</option>
      {lists.examTypes.map((exam) => (
        <option key={exam.id} value={exam.id}>
          {titleCase(exam.type)}
        </option>
      ))}
    </select>
  ) : (
    <>
      <select
        aria-label="Class"
        value={values.classId}
        onChange={(e) => setValues((v) => ({ ...v, classId: e.target.value, sectionId: '' }))}
      >
        <option value="">Class</option>
        {lists.classes.map((c) => (
          <option key={c.id} value={c.id}>
            {titleCase(c.name)}
          </option>
        ))}
      </select>
      <select
        aria-label="Section"
        value={values.sectionId}
        onChange={(e) => setValues((v) => ({ ...v, sectionId: e.target.value }))}
      >
        <option value="">Section</option>
        {(chosenClass?.sections ?? []).map((s) => (
          <option key={s.id} value={s.id}>
            {`Section ${s.section}`}
          </option>
        ))}
      </select>
      {note}
    </>
  );
}
