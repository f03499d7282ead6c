import { useMutation, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitButton, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { formatDate, useNotify } from '@/core/ui/compact/kitHelpers';
import { describeServerError } from '@/core/data/errors';
import { fieldValueOrBlank } from '../utils/engagementFormat';
import { GET_GAMIFICATION_SETTINGS, UPDATE_GAMIFICATION_SETTINGS } from '../api/gamification';
import {
  DAILY_CAP_BOUNDS,
  firstProblem,
  formFromSettings,
  pointBounds,
  POINT_SWITCHES,
  resetRules,
  ruleLabel,
  settingsInput,
  type PointsForm,
  type RuleField,
} from '../utils/pointSettings';
import styles from './Engagement.module.css';

const TITLE = 'Student points';

/** The settings page's "Student Points" section: the scheme's switches and each activity's points. */
export function GamificationSettings() {
  const schoolId = useSchoolIdForRole('admin');
  const notify = useNotify();
  const [form, setForm] = useState<PointsForm | null>(null);
  const [updatedAt, setUpdatedAt] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const query = useQuery(GET_GAMIFICATION_SETTINGS, {
    variables: { schoolId: schoolId ?? '' },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
  });
  const answered = query.data?.gamificationSettings;
  useEffect(() => {
    if (!answered) return;
    setUpdatedAt(answered.updatedAt);
    // Only the first answer builds the form; later answers must not drop what the user typed.
    setForm((current) => current ?? formFromSettings(answered));
  }, [answered]);
  const [update] = useMutation(UPDATE_GAMIFICATION_SETTINGS, { fetchPolicy: 'no-cache' });

  if (!form) {
    return (
      <section aria-label={TITLE}>
        <h2>{TITLE}</h2>
        <p className={kitStyles.hint}>
          {query.error ? "Couldn't load points settings. Check your connection." : 'Loading…'}
        </p>
      </section>
    );
  }

  const save = async () => {
    if (!schoolId) return;
    const problem = firstProblem(form);
    if (problem) {
      notify('error', problem);
      return;
    }
    setSaving(true);
    try {
      const answer = await update({ variables: { schoolId, input: settingsInput(form) } });
      const saved = answer.data?.updateGamificationSettings;
      if (!saved) throw answer.errors?.[0] ?? new Error('Failed to save points settings.');
      setForm(formFromSettings(saved));
      setUpdatedAt(saved.updatedAt);
      notify('success', 'Points settings saved.');
      void query.refetch();
    } catch (error) {
      notify('error', describeServerError(error, 'Failed to save points settings.'));
    } finally {
      setSaving(false);
    }
  };

  const setRule = (index: number, change: Partial<RuleField>) =>
    setForm((f) => f && { ...f, rules: f.rules.map((rule, i) => (i === index ? { ...rule, ...change } : rule)) });

  return (
    <section aria-label={TITLE}>
      <h2>{TITLE}</h2>
      <p className={kitStyles.hint}>
        Students earn points (XP) for reading, self-quizzes, assignments, attendance, games and daily quests, collect
        badges, and compete on class and school leaderboards each term. Discipline never costs a student points.
      </p>
      <div className={styles.switches}>
        {POINT_SWITCHES.map(([key, label, hint]) => (
          <label key={key}>
            <input
              type="checkbox"
              checked={form.switches[key]}
              disabled={saving}
              onChange={(event) => {
                const on = event.target.checked;
                setForm((f) => f && { ...f, switches: { ...f.switches, [key]: on } });
              }}
            />{' '}
            {label}
            <span className={styles.switchHint}>{hint}</span>
          </label>
        ))}
      </div>
      <div className={kitStyles.tableWrap}>
        <table className={kitStyles.table}>
          <thead>
            <tr>
              <th>Activity</th>
              <th>Points</th>
              <th>Max per day</th>
            </tr>
          </thead>
          <tbody>
            {form.rules.map((rule, index) => (
              <RuleRow key={rule.rule} rule={rule} saving={saving} onChange={(change) => setRule(index, change)} />
            ))}
          </tbody>
        </table>
      </div>
      <div className={styles.buttons}>
        <KitButton disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save points settings'}
        </KitButton>
        <KitButton
          kind="ghost"
          disabled={saving}
          onClick={() => setForm((f) => f && { ...f, rules: resetRules(f.rules) })}
        >
          Reset values to defaults
        </KitButton>
      </div>
      {updatedAt && <p className={kitStyles.hint}>Last updated {formatDate(updatedAt)}</p>}
    </section>
  );
}

function RuleRow({
  rule,
  saving,
  onChange,
}: {
  rule: RuleField;
  saving: boolean;
  onChange: (change: Partial<RuleField>) => void;
}) {
  const label = ruleLabel(rule.rule);
  const bounds = pointBounds(rule.defaultPoints);
  return (
    <tr>
      <td>
        {label}
        {rule.points !== rule.defaultPoints && ` (default ${rule.defaultPoints})`}
      </td>
      <td>
        <KitInput
          className={styles.numberField}
          type="number"
          step={1}
          min={bounds.min}
          max={bounds.max}
          aria-label={`Points for ${label}`}
          value={rule.points}
          disabled={saving}
          onChange={(event) => onChange({ points: fieldValueOrBlank(event.target.value) })}
        />
      </td>
      <td>
        {rule.defaultDailyCap === null ? (
          '—'
        ) : (
          <KitInput
            className={styles.numberField}
            type="number"
            step={1}
            min={DAILY_CAP_BOUNDS.min}
            max={DAILY_CAP_BOUNDS.max}
            aria-label={`Daily limit for ${label}`}
            value={rule.dailyCap}
            disabled={saving}
            onChange={(event) => onChange({ dailyCap: fieldValueOrBlank(event.target.value) })}
          />
        )}
      </td>
    </tr>
  );
}
