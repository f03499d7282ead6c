import { useQuery } from '@apollo/client';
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
  CREATE_SCHOOL_CHALLENGE,
  DELETE_SCHOOL_CHALLENGE,
  GET_SCHOOL_CHALLENGES,
  UPDATE_SCHOOL_CHALLENGE,
  type SchoolChallenge,
} from '../api/challenges';
import { GET_SCHOOL_HOUSES } from '../api/houses';
import { useEngagementClassOptions } from '../hooks/useEngagementClassOptions';
import { useRecordEditor, type RecordEditorProps } from '../hooks/useRecordEditor';
import { useRecordList } from '../hooks/useRecordList';
import {
  CHALLENGE_ACTIONS,
  challengeActionText,
  challengeInputOf,
  newChallengeForm,
  recordState,
  toggled,
  utcToday,
  type ChallengeForm,
} from '../utils/rewardsFormat';
import { AskFirst } from './AskFirst';
import styles from './Engagement.module.css';
import { ListStates } from './ListStates';
import { EditDelete, EditorCard, RecordTable } from './RecordEditing';

const TEAM_NOTES = {
  CLASS: 'Each chosen class is a team; students see how every class is doing.',
  HOUSE: 'Each chosen house is a team; students see how every house is doing.',
  SCHOOL: 'The whole school is one team working towards the target together.',
} as const;

const formOf = (challenge: SchoolChallenge): ChallengeForm => ({
  title: challenge.title,
  description: challenge.description ?? '',
  metric: challenge.metric,
  action: challenge.action ?? 'BOOK_COMPLETED',
  target: String(challenge.target),
  reward: String(challenge.reward),
  startDay: challenge.startDay,
  endDay: challenge.endDay,
  audienceType: challenge.audience.type,
  classSections: challenge.audience.classSections,
  houses: challenge.audience.houses,
  mode: challenge.mode ?? 'INDIVIDUAL',
});

/** Goals for a period, for each student alone or as a team goal of a class or house. */
export function EngagementChallenges() {
  const { schoolId, query, data, editor, edit, deleting, setDeleting, confirmDelete } = useRecordList<
    { schoolChallenges: SchoolChallenge[] },
    ChallengeForm,
    SchoolChallenge
  >({ list: GET_SCHOOL_CHALLENGES, remove: DELETE_SCHOOL_CHALLENGE, removed: 'Challenge deleted.' });
  const houses = useQuery(GET_SCHOOL_HOUSES, { variables: { schoolId }, skip: !schoolId, fetchPolicy: 'no-cache' });
  const today = utcToday();

  return (
    <KitPage
      title="Challenges"
      hint="Set goals for students — for each student on their own, or as a team goal a whole class or house works towards together."
      actions={!editor && <KitButton onClick={() => edit(null, newChallengeForm(utcToday()))}>New challenge</KitButton>}
    >
      {editor && <ChallengeEditor key={editor.id ?? 'new'} {...editor} houses={houses.data?.schoolHouses ?? []} />}
      <ListStates error={query.error} items={data?.schoolChallenges} emptyText="No challenges yet.">
        {(challenges) => (
          <RecordTable label="Challenges" heads={['Challenge', 'For', 'Reward', 'Finished']}>
            {challenges.map((challenge) => {
              const state = recordState(challenge, today);
              const team = challenge.mode === 'TEAM';
              return (
                <tr key={challenge.id}>
                  <td>
                    <strong>{challenge.title}</strong>{' '}
                    <KitBadge tone={state === 'Running' ? 'ok' : 'muted'}>{state}</KitBadge>
                    {team && (
                      <>
                        {' '}
                        <KitBadge tone="teal">Team goal</KitBadge>
                      </>
                    )}
                    <div className={kitStyles.hint}>
                      {challenge.metric === 'XP'
                        ? `Earn ${challenge.target} XP`
                        : `${challengeActionText(challenge.action ?? '')}: ${challenge.target}`}
                      {` · ${challenge.startDay} → ${challenge.endDay}`}
                    </div>
                  </td>
                  <td>{audienceText(challenge)}</td>
                  <td>{challenge.reward} XP</td>
                  <td>
                    {team
                      ? `${challenge.teamsCompleted} team(s) · ${challenge.completions} students paid`
                      : `${challenge.completions} student(s)`}
                  </td>
                  <td>
                    <EditDelete
                      onEdit={() => edit(challenge.id, formOf(challenge))}
                      onDelete={() => setDeleting(challenge)}
                    />
                  </td>
                </tr>
              );
            })}
          </RecordTable>
        )}
      </ListStates>
      <AskFirst
        item={deleting}
        header="Delete challenge?"
        text={(c) => `"${c.title}" will be removed. Students who already finished keep their points.`}
        onConfirm={(c) => void confirmDelete(c)}
        onClose={() => setDeleting(null)}
      />
    </KitPage>
  );
}

function audienceText(challenge: SchoolChallenge): string {
  if (challenge.audience.type === 'CLASS') return `${challenge.audience.classSections.length} class(es)`;
  if (challenge.audience.type === 'HOUSE') return `${challenge.audience.houses.length} house(s)`;
  return 'Whole school';
}

function ChallengeEditor({
  schoolId,
  id,
  initial,
  houses,
  onClose,
  onSaved,
}: RecordEditorProps<ChallengeForm> & {
  houses: ReadonlyArray<{ id: string; name: string }>;
}) {
  const classes = useEngagementClassOptions();
  const { form, set, save, busy } = useRecordEditor({
    schoolId,
    id,
    initial,
    inputOf: challengeInputOf,
    create: CREATE_SCHOOL_CHALLENGE,
    update: UPDATE_SCHOOL_CHALLENGE,
    messages: { created: 'Challenge created.', updated: 'Challenge updated.' },
    onClose,
    onSaved,
  });

  const choices =
    form.audienceType === 'CLASS'
      ? {
          legend: 'Classes',
          field: 'classSections' as const,
          options: classes.map((c) => ({ id: c.id, name: c.label })),
        }
      : form.audienceType === 'HOUSE'
        ? { legend: 'Houses', field: 'houses' as const, options: houses }
        : null;

  return (
    <EditorCard noun="challenge" editing={Boolean(id)} busy={busy} onSave={() => void save()} onCancel={onClose}>
      <KitField label="Title">
        <KitInput
          value={form.title}
          maxLength={80}
          placeholder="Book fortnight"
          onChange={(e) => set('title', e.target.value)}
        />
      </KitField>
      <KitField label="Description (optional)">
        <KitTextArea value={form.description} maxLength={400} onChange={(e) => set('description', e.target.value)} />
      </KitField>
      <KitField label="Individual or team">
        <KitSelect
          value={form.mode}
          onChange={(e) => set('mode', e.target.value as ChallengeForm['mode'])}
          options={[
            ['INDIVIDUAL', 'Each student on their own'],
            ['TEAM', 'Team goal (each class / house together)'],
          ]}
        />
      </KitField>
      <KitField label="Goal">
        <KitSelect
          value={form.metric}
          onChange={(e) => set('metric', e.target.value as ChallengeForm['metric'])}
          options={[
            ['COUNT', 'Do an activity a number of times'],
            ['XP', 'Earn an amount of XP'],
          ]}
        />
      </KitField>
      {form.metric === 'COUNT' && (
        <KitField label="Activity">
          <KitSelect value={form.action} onChange={(e) => set('action', e.target.value)} options={CHALLENGE_ACTIONS} />
        </KitField>
      )}
      <KitField label="Target">
        <KitInput
          type="number"
          min={1}
          max={1000}
          value={form.target}
          onChange={(e) => set('target', e.target.value)}
        />
      </KitField>
      <KitField label="Reward (XP)">
        <KitInput type="number" min={1} max={200} value={form.reward} onChange={(e) => set('reward', e.target.value)} />
      </KitField>
      <KitField label="Starts">
        <KitInput type="date" value={form.startDay} onChange={(e) => set('startDay', e.target.value)} />
      </KitField>
      <KitField label="Ends">
        <KitInput type="date" value={form.endDay} onChange={(e) => set('endDay', e.target.value)} />
      </KitField>
      <KitField label="Who it's for">
        <select
          className={kitStyles.input}
          value={form.audienceType}
          onChange={(e) => set('audienceType', e.target.value as ChallengeForm['audienceType'])}
        >
          <option value="SCHOOL">The whole school</option>
          <option value="CLASS">Some classes</option>
          <option value="HOUSE" disabled={houses.length === 0}>
            {houses.length === 0 ? 'Some houses (add houses first)' : 'Some houses'}
          </option>
        </select>
      </KitField>
      {form.mode === 'TEAM' && <p className={styles.note}>{TEAM_NOTES[form.audienceType]}</p>}
      {choices && (
        <fieldset className={styles.checks}>
          <legend>{choices.legend}</legend>
          {choices.options.map((option) => (
            <label key={option.id}>
              <input
                type="checkbox"
                checked={form[choices.field].includes(option.id)}
                onChange={(e) => set(choices.field, toggled(form[choices.field], option.id, e.target.checked))}
              />{' '}
              {option.name}
            </label>
          ))}
        </fieldset>
      )}
    </EditorCard>
  );
}
