import { useMutation } from '@apollo/client';
import { useState } from 'react';
import {
  KitBadge,
  KitButton,
  KitField,
  KitInput,
  KitPage,
  KitSelect,
  KitTextArea,
  kitStyles,
} from '@/core/ui/compact/kit';
import {
  CREATE_SCHOOL_FACT,
  DELETE_SCHOOL_FACT,
  GET_SCHOOL_FACTS,
  SET_SCHOOL_FACT_PUBLISHED,
  UPDATE_SCHOOL_FACT,
  type SchoolFact,
} from '../api/facts';
import { useEngagementRun } from '../hooks/useEngagementRun';
import { useRecordList } from '../hooks/useRecordList';
import { FACT_LEVELS, factInputOf, factLevelText, newFactForm, type FactForm } from '../utils/rewardsFormat';
import { AskFirst } from './AskFirst';
import styles from './Engagement.module.css';
import { ListStates } from './ListStates';
import { EditDelete, RecordTable } from './RecordEditing';

const formOf = (fact: SchoolFact): FactForm => ({
  statement: fact.statement,
  isTrue: fact.isTrue,
  level: fact.level == null ? '' : String(fact.level),
  explanation: fact.explanation ?? '',
  isPublic: fact.isPublic !== false,
});

/** The school's own Fact or Fiction statements; teachers' wait here until published. */
export function EngagementFacts() {
  // A statement is written in a form that stays open above the list, not in an editor card.
  const { schoolId, query, data, reload, deleting, setDeleting, confirmDelete } = useRecordList<
    { schoolFacts: SchoolFact[] },
    FactForm,
    SchoolFact
  >({ list: GET_SCHOOL_FACTS, remove: DELETE_SCHOOL_FACT, removed: 'Statement deleted.' });
  const [create] = useMutation(CREATE_SCHOOL_FACT, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [update] = useMutation(UPDATE_SCHOOL_FACT, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [publish] = useMutation(SET_SCHOOL_FACT_PUBLISHED, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const saving = useEngagementRun();
  const { run } = useEngagementRun();
  const [form, setForm] = useState<FactForm>(newFactForm);
  const [editingId, setEditingId] = useState<string | null>(null);
  const set = <K extends keyof FactForm>(field: K, value: FactForm[K]) => setForm((f) => ({ ...f, [field]: value }));
  const facts = data?.schoolFacts;
  const waiting = facts?.filter((fact) => !fact.isPublished).length ?? 0;

  const clear = () => {
    setForm(newFactForm());
    setEditingId(null);
  };
  const save = async () => {
    const input = factInputOf(form);
    const done = editingId
      ? await saving.run(update({ variables: { schoolId, id: editingId, input } }), 'Statement updated.')
      : await saving.run(create({ variables: { schoolId, input } }), 'Statement added.');
    if (!done) return;
    clear();
    reload();
  };
  const setFlags = async (fact: SchoolFact, isPublished: boolean, isPublic?: boolean) => {
    const variables = { schoolId, id: fact.id, isPublished, ...(isPublic === undefined ? {} : { isPublic }) };
    if (await run(publish({ variables }))) reload();
  };

  return (
    <KitPage
      title={<>Fact or Fiction {waiting > 0 && <KitBadge tone="warn">{`${waiting} waiting`}</KitBadge>}</>}
      hint="Your school's own true/false statements, played alongside the built-in ones. Teachers' statements wait here until you publish them."
    >
      <section className={styles.card} aria-label={editingId ? 'Edit statement' : 'Add a statement'}>
        <h2 className={styles.cardTitle}>{editingId ? 'Edit statement' : 'Add a statement'}</h2>
        <KitField label="Statement">
          <KitInput
            value={form.statement}
            maxLength={200}
            placeholder="Our school was founded in 1985."
            onChange={(e) => set('statement', e.target.value)}
          />
        </KitField>
        <KitField label="Answer">
          <KitSelect
            value={form.isTrue ? 'true' : 'false'}
            onChange={(e) => set('isTrue', e.target.value === 'true')}
            options={[
              ['true', 'Fact (true)'],
              ['false', 'Fiction (false)'],
            ]}
          />
        </KitField>
        <KitField label="For">
          <KitSelect value={form.level} onChange={(e) => set('level', e.target.value)} options={FACT_LEVELS} />
        </KitField>
        <KitField label="Explanation shown after answering (optional)">
          <KitTextArea value={form.explanation} maxLength={300} onChange={(e) => set('explanation', e.target.value)} />
        </KitField>
        <label>
          <input type="checkbox" checked={form.isPublic} onChange={(e) => set('isPublic', e.target.checked)} /> Share
          with students in other schools
        </label>
        <div className={styles.buttons}>
          <KitButton disabled={saving.busy || !form.statement.trim()} onClick={() => void save()}>
            {saving.busy ? 'Saving…' : editingId ? 'Save changes' : 'Add statement'}
          </KitButton>
          {editingId && (
            <KitButton kind="ghost" onClick={clear}>
              Cancel
            </KitButton>
          )}
        </div>
      </section>
      <ListStates error={query.error} items={facts} emptyText="No statements yet.">
        {(list) => (
          <RecordTable label="Statements" heads={['Statement', 'Answer', 'For', 'Status', 'Shared']}>
            {list.map((fact) => {
              const shared = fact.isPublic !== false;
              return (
                <tr key={fact.id}>
                  <td>
                    {fact.statement}
                    {fact.explanation && <div className={kitStyles.hint}>{fact.explanation}</div>}
                  </td>
                  <td>{fact.isTrue ? 'Fact' : 'Fiction'}</td>
                  <td>{factLevelText(fact.level)}</td>
                  <td>{fact.isPublished ? <KitBadge tone="ok">Live</KitBadge> : <KitBadge>Waiting</KitBadge>}</td>
                  <td>{shared ? 'Other schools too' : 'This school only'}</td>
                  <td>
                    <EditDelete
                      onEdit={() => {
                        setEditingId(fact.id);
                        setForm(formOf(fact));
                      }}
                      onDelete={() => setDeleting(fact)}
                    >
                      <KitButton kind="ghost" onClick={() => void setFlags(fact, !fact.isPublished)}>
                        {fact.isPublished ? 'Unpublish' : 'Publish'}
                      </KitButton>{' '}
                      <KitButton kind="ghost" onClick={() => void setFlags(fact, fact.isPublished, !shared)}>
                        {shared ? 'Keep to school' : 'Share'}
                      </KitButton>{' '}
                    </EditDelete>
                  </td>
                </tr>
              );
            })}
          </RecordTable>
        )}
      </ListStates>
      <AskFirst
        item={deleting}
        header="Delete statement?"
        text={(f) => `"${f.statement}" will no longer be shown to students.`}
        onConfirm={(f) => void confirmDelete(f)}
        onClose={() => setDeleting(null)}
      />
    </KitPage>
  );
}
