import { useApolloClient, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { KitButton, KitField, KitInput, KitTextArea } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import {
  OBSERVATION_RUBRIC,
  RESET_OBSERVATION_RUBRIC,
  SAVE_OBSERVATION_RUBRIC,
  type ObservationRubric,
} from '../api/qualityObservations';
import styles from './TeachingQuality.module.css';

interface Draft {
  name: string;
  levels: string[];
  criteria: Array<{ key: string; label: string; description: string }>;
}

const draftOf = (r: ObservationRubric): Draft => ({
  name: r.name,
  levels: [...r.levels],
  criteria: r.criteria.map((c) => ({ key: c.key, label: c.label, description: c.description ?? '' })),
});

/** The school's observation rubric, edited by a lead; the default until the school saves its own. */
export function ObservationRubricEditor() {
  const client = useApolloClient();
  const run = useRunMutation();
  const query = useQuery<{ observationRubric: ObservationRubric }>(OBSERVATION_RUBRIC, { fetchPolicy: 'network-only' });
  const rubric = query.data?.observationRubric;
  const [draft, setDraft] = useState<Draft | null>(null);
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    if (rubric) setDraft(draftOf(rubric));
  }, [rubric]);

  if (query.error) return <p role="alert">{query.error.message}</p>;
  if (!rubric || !draft) return <p>Loading…</p>;

  const change = (patch: Partial<Draft>) => setDraft({ ...draft, ...patch });
  const setLevel = (i: number, value: string) => change({ levels: draft.levels.map((l, n) => (n === i ? value : l)) });
  const setItem = (i: number, patch: Partial<Draft['criteria'][number]>) =>
    change({ criteria: draft.criteria.map((c, n) => (n === i ? { ...c, ...patch } : c)) });
  const refetch = () => void query.refetch().catch(() => undefined);

  const save = async () => {
    setSaving(true);
    const input = {
      name: draft.name,
      levels: draft.levels,
      criteria: draft.criteria.map((c) => ({
        ...(c.key ? { key: c.key } : {}),
        label: c.label,
        description: c.description,
      })),
    };
    const done = await run(client.mutate({ mutation: SAVE_OBSERVATION_RUBRIC, variables: { input } }), 'Rubric saved');
    setSaving(false);
    if (done) refetch();
  };
  const reset = async () => {
    if (!(await confirmDialog("Go back to QEN's own rubric? Your changes will be removed.", { confirmLabel: 'Reset' })))
      return;
    if (await run(client.mutate({ mutation: RESET_OBSERVATION_RUBRIC }), 'Rubric reset')) refetch();
  };

  return (
    <div className={styles.stack}>
      <p className={styles.small}>
        What an observer looks for in a lesson. Word each item as something that can be seen in the room. Observations
        already written keep the rubric they were written with.
        {rubric.custom ? '' : " This is QEN's own rubric; saving makes it your school's."}
      </p>
      <KitField label="Name">
        <KitInput value={draft.name} onChange={(e) => change({ name: e.target.value })} />
      </KitField>
      <h3 className={styles.section}>Levels, lowest first</h3>
      <p className={styles.small}>The first level should mean &quot;not seen in this lesson&quot;, not a low mark.</p>
      {draft.levels.map((level, i) => (
        <div key={i} className={styles.row}>
          <KitInput aria-label={`Level ${i + 1}`} value={level} onChange={(e) => setLevel(i, e.target.value)} />
          <KitButton kind="ghost" onClick={() => change({ levels: draft.levels.filter((_, n) => n !== i) })}>
            Remove
          </KitButton>
        </div>
      ))}
      <div>
        <KitButton kind="ghost" onClick={() => change({ levels: [...draft.levels, ''] })}>
          Add a level
        </KitButton>
      </div>
      <h3 className={styles.section}>What to look for</h3>
      {draft.criteria.map((c, i) => (
        <div key={i} className={styles.stack}>
          <div className={styles.row}>
            <KitInput
              placeholder="Students took part"
              aria-label={`Item ${i + 1}`}
              value={c.label}
              onChange={(e) => setItem(i, { label: e.target.value })}
            />
            <KitButton kind="ghost" onClick={() => change({ criteria: draft.criteria.filter((_, n) => n !== i) })}>
              Remove
            </KitButton>
          </div>
          <KitTextArea
            rows={2}
            placeholder="What it looks like in the room"
            aria-label={`What item ${i + 1} looks like`}
            value={c.description}
            onChange={(e) => setItem(i, { description: e.target.value })}
          />
        </div>
      ))}
      <div className={styles.row}>
        <KitButton
          kind="ghost"
          onClick={() => change({ criteria: [...draft.criteria, { key: '', label: '', description: '' }] })}
        >
          Add an item
        </KitButton>
        <KitButton disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save rubric'}
        </KitButton>
        {rubric.custom && (
          <KitButton kind="danger" onClick={() => void reset()}>
            Reset to QEN&apos;s rubric
          </KitButton>
        )}
      </div>
    </div>
  );
}
