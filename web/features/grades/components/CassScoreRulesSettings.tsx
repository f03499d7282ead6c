import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import {
  CASS_SCORE_POLICY_FIELDS,
  DEFAULT_CASS_SCORE_POLICY,
  normalizeCassScorePolicy,
  type CassScorePolicy,
} from '@qen/contract';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { Button } from '@/core/ui/kit/Button';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CASS_SCORE_RULES, UPDATE_CASS_SCORE_RULES } from '../api/cassScoreRules';
import styles from './CassScoreRulesSettings.module.css';

type Field = keyof CassScorePolicy;

const COUNTING: ReadonlyArray<readonly [string, string]> = [
  ['ZERO', 'Counts as 0'],
  ['LEAVE_OUT', 'Left out (total worked out from the other scores)'],
];

const GROUPS: ReadonlyArray<{
  field: Field;
  title: string;
  hint: string;
  choices: ReadonlyArray<readonly [string, string]>;
}> = [
  {
    field: 'missing',
    title: "A score that isn't entered",
    hint: 'No score has been typed in, and the student has no test result for it.',
    choices: COUNTING,
  },
  {
    field: 'absent',
    title: 'A score marked Absent (ABS)',
    hint: 'The student missed it without a reason.',
    choices: COUNTING,
  },
  {
    field: 'excused',
    title: 'A score marked Excused (EX)',
    hint: 'The student missed it for an accepted reason.',
    choices: COUNTING,
  },
  {
    field: 'publishWhenMissing',
    title: 'Publishing a report with scores not entered',
    hint: "Either way, the report lists the scores that aren't entered.",
    choices: [
      ['WARN', 'Allow it and show the missing scores'],
      ['BLOCK', 'Stop it unless a reason is given (the reason is kept in the Ledger)'],
    ],
  },
];

const differs = (a: CassScorePolicy, b: CassScorePolicy) => CASS_SCORE_POLICY_FIELDS.some((f) => a[f] !== b[f]);

/**
 * The administrator's choice of how CASS scores a student didn't get count in a subject's total. It
 * reads and writes the school's rule on the server only, so it needs a connection.
 */
export function CassScoreRulesSettings() {
  const client = useApolloClient();
  const notify = useNotify();
  const schoolId = useAppSelector((state) => (state.school.school.id as string | undefined) ?? '');
  const [saved, setSaved] = useState<CassScorePolicy | null>(null);
  const [edited, setEdited] = useState<CassScorePolicy>({ ...DEFAULT_CASS_SCORE_POLICY });
  const [error, setError] = useState('');
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (!schoolId) return undefined;
    let current = true;
    setLoading(true);
    client
      .query({ query: CASS_SCORE_RULES, variables: { school: schoolId }, fetchPolicy: 'network-only' })
      .then(
        (answer) => {
          if (!current) return;
          const problem = answer.errors?.[0]?.message ?? answer.error?.message;
          if (problem) return setError(problem);
          const policy = normalizeCassScorePolicy(answer.data?.cassScoreRules);
          setError('');
          setSaved(policy);
          setEdited(policy);
        },
        (failure: unknown) => current && setError(errorText(failure, "Couldn't load the CASS score rules.")),
      )
      .finally(() => current && setLoading(false));
    return () => {
      current = false;
    };
  }, [client, schoolId]);

  const locked = saved === null || saving;
  const canSave = saved !== null && !saving && differs(edited, saved);

  const save = async () => {
    setSaving(true);
    try {
      const answer = await client.mutate({
        mutation: UPDATE_CASS_SCORE_RULES,
        variables: { input: { ...edited } },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      });
      const problem = answer.errors?.[0];
      if (problem || !answer.data?.updateCassScoreRules) {
        notify('error', problem?.message || "Couldn't save");
        return;
      }
      const policy = normalizeCassScorePolicy(answer.data.updateCassScoreRules);
      setSaved(policy);
      setEdited(policy);
      notify('success', 'Saved. Generate the terminal reports again for the new totals.');
    } catch (failure) {
      notify('error', errorText(failure, "Couldn't save"));
    } finally {
      setSaving(false);
    }
  };

  return (
    <section className={styles.panel}>
      <h3>CASS scores</h3>
      <p className={styles.intro}>
        How a score a student didn&apos;t get counts in the subject&apos;s total. A report shows a score that isn&apos;t
        entered as &quot;—&quot;, absent as ABS and excused as EX. Reports already generated keep their totals until
        they are generated again.
      </p>
      {error && (
        <p className={styles.problem} role="alert">
          {error}
        </p>
      )}
      {loading && saved === null && <p>Loading…</p>}
      {GROUPS.map(({ field, title, hint, choices }) => (
        <fieldset key={field} className={styles.group} disabled={locked}>
          <legend className={styles.title}>{title}</legend>
          <p className={styles.hint}>{hint}</p>
          {choices.map(([value, label]) => (
            <label key={value} className={styles.choice}>
              <input
                type="radio"
                name={`cass-score-${field}`}
                value={value}
                checked={edited[field] === value}
                onChange={() => setEdited((current) => ({ ...current, [field]: value }))}
              />
              {label}
            </label>
          ))}
        </fieldset>
      ))}
      <div className={styles.buttons}>
        <Button disabled={!canSave} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save'}
        </Button>
        <Button disabled={locked} onClick={() => setEdited({ ...DEFAULT_CASS_SCORE_POLICY })}>
          Use the defaults
        </Button>
      </div>
    </section>
  );
}
