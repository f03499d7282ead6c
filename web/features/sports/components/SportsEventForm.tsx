import { useState } from 'react';
import {
  ATHLETES_PER_HOUSE_MAX,
  SPORTS_EVENT_DIVISION_MAX,
  SPORTS_EVENT_NAME_MAX,
  SPORTS_EVENT_NOTES_MAX,
} from '@qen/contract';
import { KitButton, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { CREATE_SPORTS_EVENT, UPDATE_SPORTS_EVENT } from '../api/meetParts';
import type { SportsEvent } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { eventFormOf, eventInputOf, type SportsEventFormValue } from '../utils/eventForm';
import { EVENT_CATEGORIES, EVENT_GENDERS, EVENT_STATUSES, RESULT_UNITS } from '../utils/sportsFormat';
import { SportsCard } from './SportsCard';
import styles from './Sports.module.css';

const optionsOf = (table: Readonly<Record<string, string>>) => Object.entries(table) as Array<[string, string]>;

/** A new event, or the chosen one being edited; closes when the save succeeds. */
export function SportsEventForm({ event, onClose }: { event: SportsEvent | null; onClose: () => void }) {
  const { meetId, busy, run } = useSportsMeet();
  const [form, setForm] = useState<SportsEventFormValue>(() => eventFormOf(event));
  const set = (key: keyof SportsEventFormValue) => (e: { target: { value: string } }) =>
    setForm((f) => ({ ...f, [key]: e.target.value }));
  const save = async () => {
    const input = eventInputOf(form);
    const done = event
      ? await run(UPDATE_SPORTS_EVENT, { id: event.id, input }, 'Event saved.')
      : await run(CREATE_SPORTS_EVENT, { meetId, input }, 'Event added.');
    if (done) onClose();
  };
  return (
    <SportsCard title={event ? 'Edit event' : 'New event'}>
      <div className={styles.formGrid}>
        <KitField label="Name">
          <KitInput
            value={form.name}
            required
            maxLength={SPORTS_EVENT_NAME_MAX}
            placeholder="100m Sprint"
            onChange={set('name')}
          />
        </KitField>
        <KitField label="Kind">
          <KitSelect value={form.category} options={optionsOf(EVENT_CATEGORIES)} onChange={set('category')} />
        </KitField>
        <KitField label="For">
          <KitSelect value={form.gender} options={optionsOf(EVENT_GENDERS)} onChange={set('gender')} />
        </KitField>
        <KitField label="Division (optional)">
          <KitInput
            value={form.division}
            maxLength={SPORTS_EVENT_DIVISION_MAX}
            placeholder="Junior, Senior, Under 13…"
            onChange={set('division')}
          />
        </KitField>
        <KitField label="Measured in">
          <KitSelect value={form.resultUnit} options={optionsOf(RESULT_UNITS)} onChange={set('resultUnit')} />
        </KitField>
        <KitField label="Athletes per house">
          <KitInput
            type="number"
            min={1}
            max={ATHLETES_PER_HOUSE_MAX}
            value={form.maxParticipantsPerHouse}
            onChange={set('maxParticipantsPerHouse')}
          />
        </KitField>
        <KitField label="Time (optional)">
          <KitInput type="datetime-local" value={form.scheduledTime} onChange={set('scheduledTime')} />
        </KitField>
        {event && (
          <KitField label="Status">
            <KitSelect value={form.status} options={optionsOf(EVENT_STATUSES)} onChange={set('status')} />
          </KitField>
        )}
      </div>
      <KitField label="Notes (optional)">
        <KitTextArea value={form.description} maxLength={SPORTS_EVENT_NOTES_MAX} onChange={set('description')} />
      </KitField>
      <div className={styles.line}>
        <KitButton disabled={busy || !form.name.trim()} onClick={() => void save()}>
          {busy ? 'Saving…' : event ? 'Save event' : 'Add event'}
        </KitButton>
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
      </div>
    </SportsCard>
  );
}
