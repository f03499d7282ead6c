import { mdiAlertCircleOutline, mdiClose } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useApolloClient } from '@apollo/client';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { KitButton, KitPage, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { ClassSelector, useEducationSystemLevels } from '@/features/structure';
import { CREATE_TEACHER } from '../api/teachers';
import {
  EMPLOYMENT_TYPES,
  EMPTY_NEW_TEACHER,
  OFFLINE_NEW_TEACHER_INFO,
  TEACHER_DEPARTMENTS,
  createTeacherInput,
  createdMessage,
  newSubjectRow,
  newTeacherLocalId,
  newTeacherServerCopy,
  newTeacherProblem,
  offlineSubjectRefusal,
  savedLocallyMessage,
  type NewTeacherForm,
  type SubjectRow,
} from '../utils/newTeacher';
import { FirstPasswordDialog } from './FirstPasswordDialog';
import { newStaffFields, NewStaffSections, Section, StaffEmploymentRecord, titleOptions } from './NewStaffFields';

type Rec = Record<string, unknown>;

interface CreatedTeacher extends Rec {
  id: string;
  firstPassword?: string | null;
}

/** The administrator's form that creates a teacher's account, with their first subject assignments. */
export function AdminNewTeacher() {
  const navigate = useNavigate();
  const client = useApolloClient();
  const schoolId = useSchoolIdForRole('admin') ?? null;
  const { classNames, categories } = useEducationSystemLevels();
  const { save, isOnline } = useOfflineSave({ store: 'teachers' });
  const [form, setForm] = useState<NewTeacherForm>(EMPTY_NEW_TEACHER);
  const [rows, setRows] = useState<SubjectRow[]>([]);
  const [subjects, setSubjects] = useState<Rec[]>([]);
  const [problem, setProblem] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [shown, setShown] = useState<{ id: string; name: string; password: string } | null>(null);

  useEffect(() => {
    let live = true;
    DB.getAll('subjects')
      .then((all) => live && setSubjects((all as Rec[]).filter((s) => s.id)))
      .catch(() => live && setSubjects([]));
    return () => {
      live = false;
    };
  }, []);

  const set = <K extends keyof NewTeacherForm>(key: K, value: NewTeacherForm[K]) =>
    setForm((f) => ({ ...f, [key]: value }));
  const setPart = (part: 'address' | 'emergencyContact', key: string, value: string) =>
    setForm((f) => ({ ...f, [part]: { ...f[part], [key]: value } }));
  const setRow = (rowId: string, change: Partial<SubjectRow>) =>
    setRows((all) => all.map((r) => (r.rowId === rowId ? { ...r, ...change } : r)));

  const create = async () => {
    const refusal = newTeacherProblem(form, rows) ?? (isOnline ? null : offlineSubjectRefusal(rows));
    setProblem(refusal);
    if (refusal) return;
    const input = createTeacherInput(form, rows, schoolId);
    const [first, last] = [String(input.firstName), String(input.lastName)];
    setCreating(true);
    let firstPassword: string | null = null;
    const saved = await save<{ createTeacher?: CreatedTeacher | null }>({
      mutate: () => client.mutate({ mutation: CREATE_TEACHER, variables: { input }, errorPolicy: 'all' }),
      // The first password is shown once, in its dialog, and never stored on this computer.
      pickRecord: (data) => {
        const shownOnce = data?.createTeacher?.firstPassword;
        firstPassword = typeof shownOnce === 'string' && shownOnce ? shownOnce : null;
        return newTeacherServerCopy(input, data?.createTeacher);
      },
      // The server gives a new teacher its status; a push may not set one.
      localRecord: { ...input, id: newTeacherLocalId(), role: 'TEACHER' },
      successMessage: () => createdMessage(first, last, null),
      offlineMessage: savedLocallyMessage(first, last),
    });
    setCreating(false);
    if (saved && typeof saved === 'object' && typeof saved.id === 'string') {
      if (firstPassword) setShown({ id: saved.id, name: `${first} ${last}`, password: firstPassword });
      else navigate(adminLinks.teacher(saved.id));
      return;
    }
    setProblem('Could not create the teacher.');
  };

  const fields = newStaffFields(form, (key, value) => set(key, value as never), setPart);

  return (
    <KitPage
      title="Add a new teacher"
      hint="Creates the teacher's account and, optionally, their initial subject/class assignments. Availability can be set up afterwards from their profile, once at least one timetable constraint exists for the school."
    >
      <NewStaffSections fields={fields}>
        <Section title="Employment">
          {fields.select('Department', 'department', titleOptions(TEACHER_DEPARTMENTS), 'Not specified')}
          {fields.text('Specialization', 'specialization')}
          {fields.select('Employment type', 'employmentType', titleOptions(EMPLOYMENT_TYPES))}
          <StaffEmploymentRecord fields={fields} />
        </Section>
      </NewStaffSections>
      <section className={kitStyles.card} aria-label="Initial subject assignments">
        <h2 className={kitStyles.cardTitle}>Initial subject assignments</h2>
        <Info text="Optional — you can also add these later from the teacher's profile. Pick which classes each subject is taught to." />
        {rows.map((row) => (
          <div key={row.rowId} className={kitStyles.card} data-testid="subject-row">
            <div className={kitStyles.row}>
              <KitSelect
                aria-label="Subject"
                value={row.subjectId}
                placeholder="Select a subject…"
                options={subjects.map((s) => [String(s.id), String(s.name ?? '')] as const)}
                onChange={(e) => setRow(row.rowId, { subjectId: e.target.value })}
              />
              <KitButton
                kind="ghost"
                title="Remove"
                aria-label="Remove"
                onClick={() => setRows((all) => all.filter((r) => r.rowId !== row.rowId))}
              >
                <Icon path={mdiClose} size={0.7} aria-hidden="true" />
              </KitButton>
            </div>
            <ClassSelector
              classes={classNames}
              categories={categories}
              selected={row.classes}
              onChange={(classes) => setRow(row.rowId, { classes })}
            />
          </div>
        ))}
        <KitButton kind="ghost" onClick={() => setRows((all) => [...all, newSubjectRow()])}>
          Add a subject
        </KitButton>
      </section>
      {!isOnline && <Info text={OFFLINE_NEW_TEACHER_INFO} />}
      {problem && (
        <p className={kitStyles.error} role="alert">
          <Icon path={mdiAlertCircleOutline} size={0.7} aria-hidden="true" /> {problem}
        </p>
      )}
      <div className={kitStyles.row}>
        <KitButton onClick={() => void create()} disabled={creating}>
          {creating ? 'Creating…' : 'Create teacher'}
        </KitButton>
        <KitButton kind="ghost" onClick={() => navigate(-1)}>
          Cancel
        </KitButton>
      </div>
      {shown && (
        <FirstPasswordDialog
          name={shown.name}
          password={shown.password}
          onClose={() => navigate(adminLinks.teacher(shown.id))}
        />
      )}
    </KitPage>
  );
}
