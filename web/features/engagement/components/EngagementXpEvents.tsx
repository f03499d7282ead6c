import { KitBadge, KitButton, KitField, KitInput, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { CREATE_XP_EVENT, DELETE_XP_EVENT, GET_XP_EVENTS, UPDATE_XP_EVENT, type XpEvent } from '../api/challenges';
import { useRecordEditor, type RecordEditorProps } from '../hooks/useRecordEditor';
import { useRecordList } from '../hooks/useRecordList';
import {
  eventActionsText,
  newXpEventForm,
  recordState,
  toggled,
  utcToday,
  XP_EVENT_ACTIONS,
  xpEventInputOf,
  type XpEventForm,
} from '../utils/rewardsFormat';
import { AskFirst } from './AskFirst';
import styles from './Engagement.module.css';
import { ListStates } from './ListStates';
import { EditDelete, EditorCard, NameField, RecordTable } from './RecordEditing';

const formOf = (event: XpEvent): XpEventForm => ({
  title: event.title,
  multiplier: String(event.multiplier),
  actions: event.actions,
  startDay: event.startDay,
  endDay: event.endDay,
});

/** Double-XP events: extra points from chosen activities between two days. */
export function EngagementXpEvents() {
  const { query, data, editor, edit, deleting, setDeleting, confirmDelete } = useRecordList<
    { xpEvents: XpEvent[] },
    XpEventForm,
    XpEvent
  >({ list: GET_XP_EVENTS, remove: DELETE_XP_EVENT, removed: 'Event deleted.' });
  const today = utcToday();

  return (
    <KitPage
      title="Double-XP events"
      hint="Run a Book Week or a revision boot camp: while the event runs, students earn extra points from the activities you choose."
      actions={!editor && <KitButton onClick={() => edit(null, newXpEventForm(utcToday()))}>New event</KitButton>}
    >
      {editor && <XpEventEditor key={editor.id ?? 'new'} {...editor} />}
      <ListStates error={query.error} items={data?.xpEvents} emptyText="No events yet.">
        {(events) => (
          <RecordTable label="Double-XP events" heads={['Event', 'Dates', 'Boost', 'Activities']}>
            {events.map((event) => {
              const state = recordState(event, today);
              return (
                <tr key={event.id}>
                  <td>
                    <strong>{event.title}</strong>{' '}
                    <KitBadge tone={state === 'Running' ? 'ok' : 'muted'}>{state}</KitBadge>
                  </td>
                  <td>{`${event.startDay} → ${event.endDay}`}</td>
                  <td>{event.multiplier}×</td>
                  <td>{eventActionsText(event.actions)}</td>
                  <td>
                    <EditDelete onEdit={() => edit(event.id, formOf(event))} onDelete={() => setDeleting(event)} />
                  </td>
                </tr>
              );
            })}
          </RecordTable>
        )}
      </ListStates>
      <AskFirst
        item={deleting}
        header="Delete event?"
        text={(e) => `"${e.title}" will stop. Points already earned are kept.`}
        onConfirm={(e) => void confirmDelete(e)}
        onClose={() => setDeleting(null)}
      />
    </KitPage>
  );
}

function XpEventEditor({ schoolId, id, initial, onClose, onSaved }: RecordEditorProps<XpEventForm>) {
  const { form, set, save, busy } = useRecordEditor({
    schoolId,
    id,
    initial,
    inputOf: xpEventInputOf,
    create: CREATE_XP_EVENT,
    update: UPDATE_XP_EVENT,
    messages: { created: 'Event created.', updated: 'Event updated.' },
    onClose,
    onSaved,
  });

  return (
    <EditorCard noun="event" editing={Boolean(id)} busy={busy} onSave={() => void save()} onCancel={onClose}>
      <NameField value={form.title} maxLength={60} placeholder="Book Week" onChange={(v) => set('title', v)} />
      <KitField label="Points multiplier">
        <KitSelect
          value={form.multiplier}
          onChange={(e) => set('multiplier', e.target.value)}
          options={[
            ['1.5', '1.5× points'],
            ['2', 'Double points (2×)'],
            ['3', 'Triple points (3×)'],
          ]}
        />
      </KitField>
      <KitField label="Starts">
        <KitInput type="date" value={form.startDay} onChange={(e) => set('startDay', e.target.value)} />
      </KitField>
      <KitField label="Ends (up to 31 days)">
        <KitInput type="date" value={form.endDay} onChange={(e) => set('endDay', e.target.value)} />
      </KitField>
      <fieldset className={styles.checks}>
        <legend>Activities boosted — leave all unticked to boost every learning activity</legend>
        {XP_EVENT_ACTIONS.map(([key, text]) => (
          <label key={key}>
            <input
              type="checkbox"
              checked={form.actions.includes(key)}
              onChange={(e) => set('actions', toggled(form.actions, key, e.target.checked))}
            />{' '}
            {text}
          </label>
        ))}
      </fieldset>
      <p className={styles.note}>
        Attendance and bonuses are never multiplied, and a student's streak bonus and the event together never go above
        3×.
      </p>
    </EditorCard>
  );
}
