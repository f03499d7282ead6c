import { useMutation, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { useNotify, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { COVER_RULES, MY_TIMETABLE_RECOVERY_ACCESS, UPDATE_COVER_RULES, type CoverRules } from '../api/lessonCover';
import { ruleProblem, RULE_FIELDS, type RuleField } from '../utils/coverRules';

type Form = Record<RuleField, string> & { allowOtherSubjects: boolean };

const formOf = (rules: CoverRules): Form => ({
  maxCoversPerDay: String(rules.maxCoversPerDay),
  maxCoversPerWeek: String(rules.maxCoversPerWeek),
  minFreePeriods: String(rules.minFreePeriods),
  allowOtherSubjects: rules.allowOtherSubjects,
});

/** The limits the server keeps to when it suggests cover teachers; editable only with the right to. */
export function CoverRulesSettings() {
  const online = useOnlineStatus();
  const access = useQuery<{ myTimetableRecoveryAccess?: { canEditRules?: boolean } | null }>(
    MY_TIMETABLE_RECOVERY_ACCESS,
    { fetchPolicy: 'no-cache', skip: !online },
  );
  const answered = !!access.data;
  const rules = useQuery<{ coverRules: CoverRules }>(COVER_RULES, {
    fetchPolicy: 'no-cache',
    skip: !online || !answered,
  });
  const [update] = useMutation(UPDATE_COVER_RULES, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const run = useRunMutation();
  const notify = useNotify();
  const [form, setForm] = useState<Form | null>(null);
  const [saving, setSaving] = useState(false);
  const canEdit = access.data?.myTimetableRecoveryAccess?.canEditRules === true;

  useEffect(() => {
    if (rules.data?.coverRules) setForm(formOf(rules.data.coverRules));
  }, [rules.data]);

  if (!online || !answered) return null;

  const save = async () => {
    if (!form) return;
    const problem = ruleProblem(form);
    if (problem) {
      notify('error', problem);
      return;
    }
    setSaving(true);
    const data = (await run(
      update({
        variables: {
          input: {
            maxCoversPerDay: Number(form.maxCoversPerDay),
            maxCoversPerWeek: Number(form.maxCoversPerWeek),
            minFreePeriods: Number(form.minFreePeriods),
            allowOtherSubjects: form.allowOtherSubjects,
          },
        },
      }),
      'Cover rules saved',
    )) as { updateCoverRules?: CoverRules } | undefined;
    setSaving(false);
    if (data?.updateCoverRules) setForm(formOf(data.updateCoverRules));
  };

  return (
    <section aria-label="Cover rules">
      <h3>Cover rules</h3>
      <p className={kitStyles.hint}>
        Used when cover teachers are suggested for an absent teacher's lessons. A teacher past one of these is still
        offered, last and marked, and can still be chosen. A teacher is never given two lessons at the same time.
      </p>
      {rules.error && <p className={kitStyles.error}>{rules.error.message}</p>}
      {form && (
        <>
          {RULE_FIELDS.map(({ field, label, max }) => (
            <KitField key={field} label={label}>
              <KitInput
                type="number"
                min={0}
                max={max}
                step={1}
                readOnly={!canEdit}
                disabled={!canEdit}
                value={form[field]}
                onChange={(event) => setForm({ ...form, [field]: event.target.value })}
              />
            </KitField>
          ))}
          <label>
            <input
              type="checkbox"
              disabled={!canEdit}
              checked={form.allowOtherSubjects}
              onChange={(event) => setForm({ ...form, allowOtherSubjects: event.target.checked })}
            />{' '}
            Teachers who don't teach the subject may cover it
          </label>
          {canEdit && (
            <div>
              <KitButton disabled={saving} onClick={() => void save()}>
                {saving ? 'Saving…' : 'Save cover rules'}
              </KitButton>
            </div>
          )}
        </>
      )}
    </section>
  );
}
