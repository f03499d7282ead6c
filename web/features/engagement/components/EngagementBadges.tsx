import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitInput, KitPage, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import {
  CREATE_SCHOOL_BADGE,
  DELETE_SCHOOL_BADGE,
  GET_BADGE_SETUP,
  GET_STUDENT_AWARDS_FOR_BADGES,
  SET_BADGE_AWARD,
  UPDATE_SCHOOL_BADGE,
  type BadgeSetup,
  type SchoolBadge,
} from '../api/badges';
import { loadFailure, useEngagementRun } from '../hooks/useEngagementRun';
import { useRecordEditor, type RecordEditorProps } from '../hooks/useRecordEditor';
import { useRecordList } from '../hooks/useRecordList';
import { AskFirst } from './AskFirst';
import { BadgeIcon } from './BadgeIcon';
import styles from './Engagement.module.css';
import { EditDelete, EditorCard, NameField, RecordTable } from './RecordEditing';
import { EmptyState, ErrorNotice } from '@/core/ui/kit/ScreenStates';

type Award = { id: string; title: string };
interface BadgeForm {
  title: string;
  description: string;
  icon: string;
  metric: string;
  target: string;
  award: string;
}

const NEW_BADGE: BadgeForm = {
  title: '',
  description: '',
  icon: 'star-circle',
  metric: 'books',
  target: '10',
  award: '',
};
const formOf = (badge: SchoolBadge): BadgeForm => ({
  title: badge.title,
  description: badge.description,
  icon: badge.icon,
  metric: badge.metric,
  target: String(badge.target),
  award: badge.award ?? '',
});
const awardOptions = (awards: readonly Award[]) => awards.map((a) => [a.id, a.title] as const);

/** The school's own badges and the awards any badge gives. */
export function EngagementBadges() {
  // The answer of the last link, newer than the list's until another change reloads.
  const [linked, setLinked] = useState<BadgeSetup | null>(null);
  const { schoolId, data, editor, edit, deleting, setDeleting, confirmDelete, query } = useRecordList<
    { badgeSetup: BadgeSetup },
    BadgeForm,
    SchoolBadge
  >({ list: GET_BADGE_SETUP, remove: DELETE_SCHOOL_BADGE, removed: 'Badge deleted.', onReload: () => setLinked(null) });
  const awardsQuery = useQuery(GET_STUDENT_AWARDS_FOR_BADGES, {
    variables: { input: { school: schoolId, applicableTo: 'STUDENT', isActive: true, limit: 200 } },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
  });
  const [link] = useMutation(SET_BADGE_AWARD, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const linking = useEngagementRun();
  const setup = linked ?? data?.badgeSetup ?? null;
  const awards = awardsQuery.data?.awards.items ?? [];
  const awardTitle = (id: string | null) => (id ? (awards.find((a) => a.id === id)?.title ?? 'An award') : '—');

  const setAward = async (badgeKey: string, awardId: string) => {
    const answer = await linking.run(
      link({ variables: { schoolId, badgeKey, awardId: awardId || null } }),
      awardId ? 'Award linked.' : 'Award unlinked.',
    );
    if (answer) setLinked(answer.setBadgeAward);
  };

  return (
    <KitPage
      title="Badges"
      hint="Make your own badges, and link any badge to one of your student awards so earning the badge gives the award automatically."
      actions={setup && !editor && <KitButton onClick={() => edit(null, NEW_BADGE)}>New badge</KitButton>}
    >
      {setup && awardsQuery.data && awards.length === 0 && (
        <p className={kitStyles.hint} role="note">
          To give an award with a badge, first create a student award in Awards.
        </p>
      )}
      {editor && setup && <BadgeEditor key={editor.id ?? 'new'} {...editor} setup={setup} awards={awards} />}
      {query.error && !setup ? (
        <ErrorNotice>{loadFailure(query.error)}</ErrorNotice>
      ) : (
        <>
          <section className={styles.card} aria-label="Your school's badges">
            <h2 className={styles.cardTitle}>Your school's badges</h2>
            {!setup ? (
              <p className={kitStyles.hint}>Loading…</p>
            ) : setup.schoolBadges.length === 0 ? (
              <EmptyState>No badges of your own yet.</EmptyState>
            ) : (
              <RecordTable heads={['Badge', 'Earned for', 'Gives award']}>
                {setup.schoolBadges.map((badge) => (
                  <tr key={badge.id}>
                    <td>
                      <BadgeIcon icon={badge.icon} /> <strong>{badge.title}</strong>
                      {badge.description && <div className={kitStyles.hint}>{badge.description}</div>}
                    </td>
                    <td>
                      {`${setup.metrics.find((m) => m.key === badge.metric)?.label ?? badge.metric}: ${badge.target}`}
                    </td>
                    <td>{awardTitle(badge.award)}</td>
                    <td>
                      <EditDelete onEdit={() => edit(badge.id, formOf(badge))} onDelete={() => setDeleting(badge)} />
                    </td>
                  </tr>
                ))}
              </RecordTable>
            )}
          </section>
          {setup && (
            <section className={styles.card} aria-label="Built-in badges">
              <h2 className={styles.cardTitle}>Built-in badges</h2>
              <p className={kitStyles.hint}>
                Every student can earn these. Link one to an award to give it automatically.
              </p>
              <table className={kitStyles.table}>
                <thead>
                  <tr>
                    <th>Badge</th>
                    <th>Gives award</th>
                  </tr>
                </thead>
                <tbody>
                  {setup.builtIn.map((badge) => (
                    <tr key={badge.key}>
                      <td>
                        <BadgeIcon icon={badge.icon} /> <strong>{badge.title}</strong>
                        <div className={kitStyles.hint}>{badge.description}</div>
                      </td>
                      <td>
                        <KitSelect
                          aria-label={`Award given by ${badge.title}`}
                          value={badge.award ?? ''}
                          disabled={linking.busy || awards.length === 0}
                          placeholder="No award"
                          options={awardOptions(awards)}
                          onChange={(e) => void setAward(badge.key, e.target.value)}
                        />
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </section>
          )}
        </>
      )}
      <AskFirst
        item={deleting}
        header="Delete badge?"
        text={(b) => `"${b.title}" can't be earned any more. Students who have it keep it.`}
        onConfirm={(b) => void confirmDelete(b)}
        onClose={() => setDeleting(null)}
      />
    </KitPage>
  );
}

function BadgeEditor({
  schoolId,
  id,
  initial,
  setup,
  awards,
  onClose,
  onSaved,
}: RecordEditorProps<BadgeForm> & {
  setup: BadgeSetup;
  awards: readonly Award[];
}) {
  const { form, set, save, busy } = useRecordEditor({
    schoolId,
    id,
    initial,
    inputOf: (f: BadgeForm) => ({
      title: f.title,
      description: f.description,
      icon: f.icon,
      metric: f.metric,
      target: Number(f.target),
      award: f.award || null,
    }),
    create: CREATE_SCHOOL_BADGE,
    update: UPDATE_SCHOOL_BADGE,
    messages: { created: 'Badge created.', updated: 'Badge updated.' },
    onClose,
    onSaved,
  });

  return (
    <EditorCard noun="badge" editing={Boolean(id)} busy={busy} onSave={() => void save()} onCancel={onClose}>
      <NameField value={form.title} maxLength={40} placeholder="Reading Champion" onChange={(v) => set('title', v)} />
      <KitField label="Description (optional)">
        <KitInput value={form.description} maxLength={120} onChange={(e) => set('description', e.target.value)} />
      </KitField>
      <KitField label="Earned for">
        <KitSelect
          value={form.metric}
          onChange={(e) => set('metric', e.target.value)}
          options={setup.metrics.map((m) => [m.key, m.label] as const)}
        />
      </KitField>
      <KitField label="Target">
        <KitInput
          type="number"
          min={1}
          max={10000}
          value={form.target}
          onChange={(e) => set('target', e.target.value)}
        />
      </KitField>
      <KitField label="Gives this award (optional)">
        <KitSelect
          value={form.award}
          placeholder="No award"
          options={awardOptions(awards)}
          onChange={(e) => set('award', e.target.value)}
        />
      </KitField>
      <fieldset className={styles.checks}>
        <legend>Icon</legend>
        <div className={styles.icons}>
          {setup.icons.map((icon) => (
            <label key={icon} className={styles.iconChoice} title={icon}>
              <input
                type="radio"
                name="badge-icon"
                value={icon}
                aria-label={icon}
                checked={form.icon === icon}
                onChange={() => set('icon', icon)}
              />
              <BadgeIcon icon={icon} />
            </label>
          ))}
        </div>
      </fieldset>
    </EditorCard>
  );
}
