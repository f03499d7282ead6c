import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput, KitModal, KitSelect } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CREATE_STUDENT_RECORD, UPDATE_STUDENT_RECORD } from '../api/studentRecords';
import {
  EMPTY_NEW_STUDENT,
  canSaveEdit,
  canSaveNewStudent,
  editFormOf,
  editStudentInput,
  newStudentInput,
  type EditStudentForm,
  type NewStudentForm,
  type SectionOption,
  type StudentRow,
} from '../utils/staffDesk';

type Change = { target: { value: string } };

/** A new student's first password, for the dialog that shows it until it is closed. */
export interface IssuedPassword {
  name: string;
  password: string;
}

export function EditStudentDialog({
  student,
  sections,
  onClose,
  onSaved,
}: {
  student: StudentRow;
  sections: ReadonlyArray<SectionOption>;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [form, setForm] = useState<EditStudentForm>(() => editFormOf(student));
  const [saving, setSaving] = useState(false);
  const set = (name: keyof EditStudentForm) => (event: Change) =>
    setForm((current) => ({ ...current, [name]: event.target.value }));

  const save = async () => {
    setSaving(true);
    try {
      const done = await run(
        client.mutate({
          mutation: UPDATE_STUDENT_RECORD,
          variables: { input: editStudentInput(student.id, form) },
          errorPolicy: 'all',
        }),
        'Student updated',
      );
      if (done) onSaved();
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitModal
      title={`Edit ${student.firstName ?? ''} ${student.lastName ?? ''}`.trim()}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={canSaveEdit(form)}
    >
      <KitField label="First name">
        <KitInput value={form.firstName} onChange={set('firstName')} />
      </KitField>
      <KitField label="Last name">
        <KitInput value={form.lastName} onChange={set('lastName')} />
      </KitField>
      <KitField label="Email">
        <KitInput value={form.email} onChange={set('email')} />
      </KitField>
      <KitField label="Phone">
        <KitInput value={form.phone} onChange={set('phone')} />
      </KitField>
      <KitField label="Class">
        <KitSelect value={form.sectionId} placeholder="No class" options={sections} onChange={set('sectionId')} />
      </KitField>
      <KitField label="House">
        <KitInput value={form.house} onChange={set('house')} />
      </KitField>
    </KitModal>
  );
}

export function NewStudentDialog({
  schoolId,
  sections,
  onClose,
  onSaved,
}: {
  schoolId: string;
  sections: ReadonlyArray<SectionOption>;
  onClose: () => void;
  /** Called with the first password the server made, when it answered one. */
  onSaved: (issued?: IssuedPassword) => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [form, setForm] = useState<NewStudentForm>(EMPTY_NEW_STUDENT);
  const [saving, setSaving] = useState(false);
  const set = (name: keyof NewStudentForm) => (event: Change) =>
    setForm((current) => ({ ...current, [name]: event.target.value }));

  const save = async () => {
    setSaving(true);
    try {
      const done = await run(
        client.mutate<{ createStudent: { id: string; firstPassword?: string | null } }>({
          mutation: CREATE_STUDENT_RECORD,
          variables: { input: newStudentInput(form, schoolId) },
          errorPolicy: 'all',
        }),
        'Student added',
      );
      if (!done) return;
      // The first password is in this answer only: it is shown now or never.
      const password = 'createStudent' in done ? done.createStudent?.firstPassword : null;
      onSaved(password ? { name: `${form.firstName} ${form.lastName}`.trim(), password } : undefined);
    } finally {
      setSaving(false);
    }
  };

  return (
    <KitModal
      title="New student"
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={canSaveNewStudent(form)}
    >
      <KitField label="Student ID">
        <KitInput value={form.studentId} onChange={set('studentId')} />
      </KitField>
      <KitField label="Class">
        <KitSelect value={form.sectionId} placeholder="Choose a class" options={sections} onChange={set('sectionId')} />
      </KitField>
      <KitField label="First name">
        <KitInput value={form.firstName} onChange={set('firstName')} />
      </KitField>
      <KitField label="Last name" hint="A random first password is made for them and shown once after saving.">
        <KitInput value={form.lastName} onChange={set('lastName')} />
      </KitField>
      <KitField label="Email">
        <KitInput type="email" value={form.email} onChange={set('email')} />
      </KitField>
      <KitField label="Sex">
        <KitSelect value={form.sex} placeholder="Not set" options={['MALE', 'FEMALE']} onChange={set('sex')} />
      </KitField>
      <KitField label="Date of birth">
        <KitInput type="date" value={form.dob} onChange={set('dob')} />
      </KitField>
      <KitField label="Guardian's name">
        <KitInput value={form.guardianName} onChange={set('guardianName')} />
      </KitField>
      <KitField label="Guardian's phone">
        <KitInput value={form.guardianPhone} onChange={set('guardianPhone')} />
      </KitField>
    </KitModal>
  );
}
