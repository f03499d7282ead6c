import { useApolloClient, useQuery } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { failureMessage, failureOf, type MutationResult } from '@/core/app/save/saveOutcome';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitField, KitInput, KitPage, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { TeacherSubjectAssignments } from '@/features/structure';
import { TeacherAvailabilityPanel } from '@/features/timetable';
import { GET_TEACHER_DETAIL, UPDATE_TEACHER_PROFILE } from '../api/teachers';
import { useStaffSectionSave } from '../hooks/useStaffSectionSave';
import { EMPLOYMENT_TYPES, SEXES, TEACHER_DEPARTMENTS } from '../utils/newTeacher';
import { profileFields, profileFormOf, type TeacherProfileForm } from '../utils/teacherProfile';
import { titleOptions } from './NewStaffFields';
import { ClassTeacherEditor } from './ClassTeacherEditor';
import { StaffPermissionsEditor } from './StaffPermissionsEditor';
import { StaffTitleInput } from './StaffTitleInput';

type Rec = Record<string, unknown>;

/** The profile section of a staff edit page; non-teaching staff have no department or specialization here. */
export function ProfileSection({
  record,
  onSave,
  teacher = true,
}: {
  record: Rec;
  onSave: (fields: Rec) => Promise<boolean>;
  teacher?: boolean;
}) {
  const [editing, setEditing] = useState(false);
  const [saving, setSaving] = useState(false);
  const [form, setForm] = useState<TeacherProfileForm>(() => profileFormOf(record));
  useEffect(() => {
    if (!editing) setForm(profileFormOf(record));
  }, [record, editing]);
  const set = (key: keyof TeacherProfileForm, value: string) => setForm((f) => ({ ...f, [key]: value }));
  const field = (label: string, key: keyof TeacherProfileForm, type = 'text', extra = {}) => (
    <KitField label={label}>
      <KitInput
        type={type}
        value={form[key]}
        disabled={!editing}
        onChange={(e) => set(key, e.target.value)}
        {...extra}
      />
    </KitField>
  );
  const select = (label: string, key: keyof TeacherProfileForm, values: readonly string[], placeholder?: string) => (
    <KitField label={label}>
      <KitSelect
        value={form[key]}
        disabled={!editing}
        placeholder={placeholder}
        options={titleOptions(values)}
        onChange={(e) => set(key, e.target.value)}
      />
    </KitField>
  );
  const save = async () => {
    setSaving(true);
    const saved = await onSave(profileFields(form, teacher));
    setSaving(false);
    if (saved) setEditing(false);
  };

  return (
    <section className={kitStyles.card} aria-label="Profile">
      <div className={kitStyles.row}>
        <h2 className={kitStyles.cardTitle}>Profile</h2>
        {!editing && (
          <KitButton kind="ghost" onClick={() => setEditing(true)}>
            Edit
          </KitButton>
        )}
      </div>
      <div className={kitStyles.cards}>
        <KitField label="Title">
          <StaffTitleInput value={form.title} disabled={!editing} onChange={(v) => set('title', v)} />
        </KitField>
        {field('First name', 'firstName')}
        {field('Last name', 'lastName')}
        {field('Email', 'email', 'email')}
        {field('Phone', 'phone', 'tel')}
        {field('Date of birth', 'dob', 'date')}
        {select('Sex', 'sex', SEXES, 'Not specified')}
        {teacher && select('Department', 'department', TEACHER_DEPARTMENTS, 'Not specified')}
        {teacher && field('Specialization', 'specialization')}
        {select('Employment type', 'employmentType', EMPLOYMENT_TYPES)}
        {field('Employment date', 'employmentDate', 'date')}
        {field('Qualification', 'qualification')}
        {field('Salary', 'salary', 'number', { min: 0 })}
        {field('Experience (years)', 'experienceYears', 'number', { min: 0 })}
      </div>
      {editing && (
        <div className={kitStyles.row}>
          <KitButton onClick={() => void save()} disabled={saving}>
            {saving ? 'Saving…' : 'Save'}
          </KitButton>
          <KitButton
            kind="ghost"
            disabled={saving}
            onClick={() => {
              setEditing(false);
              setForm(profileFormOf(record));
            }}
          >
            Cancel
          </KitButton>
        </div>
      )}
    </section>
  );
}

/** The administrator's page for changing a teacher, section by section. */
export function AdminEditTeacher() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const isOnline = useOnlineStatus();
  const client = useApolloClient();
  const engine = useSyncEngine();
  const show = useNotify();
  const local = useLoadFromDB<Rec>({ store: 'teacher_full_profile', id: id || undefined, enabled: Boolean(id) });
  const server = useQuery<{ teacher?: Rec | null }>(GET_TEACHER_DETAIL, {
    variables: { id },
    skip: !id || !isOnline,
    fetchPolicy: 'cache-and-network',
    errorPolicy: 'all',
  });
  const record = server.data?.teacher ?? local.items[0] ?? null;
  const reloadLocal = local.reload;
  const refetch = useCallback(() => (isOnline ? server.refetch() : undefined), [isOnline, server]);
  const { save } = useStaffSectionSave({
    store: 'teachers',
    id,
    mutation: UPDATE_TEACHER_PROFILE,
    reloadLocal,
    refetch,
  });

  const changeClass = async (classSectionId: string | null): Promise<boolean> => {
    let result: MutationResult | undefined;
    let thrown: unknown = null;
    try {
      result = await client.mutate({
        mutation: UPDATE_TEACHER_PROFILE,
        variables: { input: { id, class: classSectionId } },
        errorPolicy: 'all',
      });
    } catch (error) {
      thrown = error ?? {};
    }
    const failure = failureOf(result, thrown);
    if (failure) {
      show('error', failureMessage(failure, 'Could not change the class.'));
      return false;
    }
    show('success', classSectionId ? 'Class teacher assignment saved' : 'Class removed');
    await engine.syncOne('class_sections').catch(() => undefined);
    await engine.syncOne('teachers').catch(() => undefined);
    void reloadLocal();
    void refetch();
    return true;
  };

  if (!id) return <Info text="No teacher was specified." />;
  if (!record) {
    if (local.loading || (isOnline && server.loading)) return <Spinner message="Loading teacher…" />;
    return (
      <KitPage title="This teacher could not be found.">
        <KitButton kind="ghost" onClick={() => navigate(-1)}>
          Go back
        </KitButton>
      </KitPage>
    );
  }

  const afterSubjects = () => {
    void reloadLocal();
    void refetch();
  };
  return (
    <KitPage title={`Editing ${formatPersonName(record)}`} hint={String(record.email ?? '')}>
      <ProfileSection record={record} onSave={(fields) => save(fields, 'Profile updated', 'Could not save changes.')} />
      <ClassTeacherEditor teacherId={id} isOnline={isOnline} onSave={changeClass} />
      <StaffPermissionsEditor
        permissions={record.permissions}
        onSave={(permissions) => save({ permissions }, 'Permissions updated', 'Could not save permissions.')}
      />
      <TeacherSubjectAssignments teacherId={id} onChange={afterSubjects} />
      <section className={kitStyles.card} aria-label="Availability">
        <h2 className={kitStyles.cardTitle}>Availability</h2>
        <TeacherAvailabilityPanel teacherId={id} />
      </section>
    </KitPage>
  );
}
