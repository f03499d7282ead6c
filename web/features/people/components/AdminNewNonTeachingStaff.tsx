import { mdiAlertCircleOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { errorText } from '@/core/data/errors';
import { KitButton, KitPage, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_NON_TEACHING_STAFF } from '../api/nonTeachingStaff';
import { useSupervisorCandidates } from '../hooks/useSupervisorCandidates';
import { EMPLOYMENT_TYPES } from '../utils/newTeacher';
import {
  NON_TEACHING_DEPARTMENTS,
  NON_TEACHING_ROLE_CATEGORIES,
  NON_TEACHING_ROLES,
  STAFF_SHIFTS,
  createdStaffMessage,
  emptyNewNonTeachingStaffForm,
  newNonTeachingStaffInput,
  newNonTeachingStaffProblem,
  type NewNonTeachingStaffForm,
} from '../utils/nonTeachingStaff';
import { FirstPasswordDialog } from './FirstPasswordDialog';
import { newStaffFields, NewStaffSections, Section, StaffEmploymentRecord, titleOptions } from './NewStaffFields';

const CREATE_FAILED = 'Could not create the staff member.';

interface CreatedStaff {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  firstPassword?: string | null;
}

type Part = 'address' | 'emergencyContact';

/**
 * The administrator's form that creates a non-teaching staff member's account on the school
 * server. It needs a connection: the record reaches this computer with the next pull.
 */
export function AdminNewNonTeachingStaff() {
  const navigate = useNavigate();
  const client = useApolloClient();
  const show = useNotify();
  const schoolId = useSchoolIdForRole('admin') ?? null;
  const candidates = useSupervisorCandidates();
  const [form, setForm] = useState<NewNonTeachingStaffForm>(emptyNewNonTeachingStaffForm);
  const [problem, setProblem] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [shown, setShown] = useState<{ id: string; name: string; password: string } | null>(null);

  const set = (key: keyof NewNonTeachingStaffForm, value: string) => setForm((f) => ({ ...f, [key]: value }));
  const setPart = (part: Part, key: string, value: string) =>
    setForm((f) => ({ ...f, [part]: { ...f[part], [key]: value } }));

  const create = async () => {
    const refusal = newNonTeachingStaffProblem(form);
    setProblem(refusal);
    if (refusal) return;
    setCreating(true);
    let failure: string | null = null;
    let created: CreatedStaff | null = null;
    try {
      const result = await client.mutate<{ createNonTeachingStaff?: CreatedStaff | null }>({
        mutation: CREATE_NON_TEACHING_STAFF,
        variables: { input: newNonTeachingStaffInput(form, schoolId) },
        errorPolicy: 'all',
      });
      if (result.errors?.length) failure = result.errors[0].message || CREATE_FAILED;
      else created = result.data?.createNonTeachingStaff ?? null;
    } catch (error) {
      failure = errorText(error, CREATE_FAILED) || CREATE_FAILED;
    }
    setCreating(false);
    if (!failure && !created?.id) failure = CREATE_FAILED;
    if (failure || !created) {
      setProblem(failure);
      show('error', failure ?? CREATE_FAILED);
      return;
    }
    // The first password waits in its dialog until closed; the toast only says who was added.
    show('success', createdStaffMessage({ ...created, firstPassword: null }));
    const name = `${created.firstName ?? ''} ${created.lastName ?? ''}`.trim();
    if (created.firstPassword) setShown({ id: created.id, name, password: created.firstPassword });
    else navigate(adminLinks.nonTeachingStaffMember(created.id));
  };

  const fields = newStaffFields(form, set, setPart);
  const { select } = fields;

  return (
    <KitPage
      title="Add a new staff member"
      hint="For non-teaching staff — secretaries, librarians, security, maintenance, and other support roles. Teachers are added from a separate form."
    >
      <NewStaffSections fields={fields}>
        <Section title="Role & supervision">
          {select('Role *', 'role', titleOptions(NON_TEACHING_ROLES), 'Select a role…')}
          {select('Role category *', 'roleCategory', titleOptions(NON_TEACHING_ROLE_CATEGORIES), 'Select a category…')}
          {select('Department', 'department', titleOptions(NON_TEACHING_DEPARTMENTS), 'Not specified')}
          {select('Shift', 'shift', titleOptions(STAFF_SHIFTS), 'Not specified')}
          {select(
            'Supervisor',
            'supervisor',
            candidates.map((c) => [c.id, c.label] as const),
            'No supervisor',
          )}
        </Section>
        <Section title="Employment">
          {select('Employment type', 'employmentType', titleOptions(EMPLOYMENT_TYPES))}
          <StaffEmploymentRecord fields={fields} />
        </Section>
      </NewStaffSections>
      <Info text="Assigned equipment and license details can be added afterwards from this staff member's profile, once they've been created." />
      {problem && (
        <p className={kitStyles.error} role="alert">
          <Icon path={mdiAlertCircleOutline} size={0.7} aria-hidden="true" /> {problem}
        </p>
      )}
      <p className={kitStyles.hint}>Their first password is shown once after saving.</p>
      <div className={kitStyles.row}>
        <KitButton onClick={() => void create()} disabled={creating}>
          {creating ? 'Creating…' : 'Create staff member'}
        </KitButton>
        <KitButton kind="ghost" onClick={() => navigate(-1)}>
          Cancel
        </KitButton>
      </div>
      {shown && (
        <FirstPasswordDialog
          name={shown.name}
          password={shown.password}
          onClose={() => navigate(adminLinks.nonTeachingStaffMember(shown.id))}
        />
      )}
    </KitPage>
  );
}
