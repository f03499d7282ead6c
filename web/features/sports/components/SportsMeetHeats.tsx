import { useState } from 'react';
import { HEAT_NAME_MAX } from '@qen/contract';
import { KitButton, KitField, KitInput, KitSelect, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { CREATE_SPORTS_HEAT, DELETE_SPORTS_HEAT, UPDATE_SPORTS_HEAT } from '../api/meetParts';
import type { SportsEvent, SportsHeat, SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { HEAT_STATUSES } from '../utils/sportsFormat';
import { AskFirst } from './AskFirst';
import { EventChoice, heatsOptionLabel, runnableEvents } from './EventChoice';
import { SportsCard } from './SportsCard';
import { SportsMeetPage } from './SportsMeetPage';
import { SportsStartList } from './SportsStartList';
import { StatusPill } from './StatusPill';
import styles from './Sports.module.css';

const HEAT_STATUS_OPTIONS = Object.entries(HEAT_STATUSES) as Array<[string, string]>;
type Row = SportsHeat & Record<string, unknown>;

/** The event's heats: their athletes and status, removing one, and adding more. */
function HeatsCard({ event }: { event: SportsEvent }) {
  const { access, busy, run } = useSportsMeet();
  const [name, setName] = useState('');
  const heats = [...event.heats].sort((a, b) => a.order - b.order);
  const suggested = `Heat ${heats.length + 1}`;
  const add = async (heatName: string) => {
    if (await run(CREATE_SPORTS_HEAT, { eventId: event.id, input: { name: heatName } }, `${heatName} added.`))
      setName('');
  };
  const columns: Array<KitColumn<Row>> = [
    { head: 'Heat', cell: (heat) => heat.name },
    { head: 'Athletes', cell: (heat) => event.entries.filter((e) => e.heat?.id === heat.id).length },
    {
      head: 'Status',
      cell: (heat) =>
        access.canOperate ? (
          <KitSelect
            aria-label={`${heat.name} status`}
            value={heat.status}
            disabled={busy}
            options={HEAT_STATUS_OPTIONS}
            onChange={(e) => void run(UPDATE_SPORTS_HEAT, { id: heat.id, input: { status: e.target.value } })}
          />
        ) : (
          <StatusPill status={heat.status} labels={HEAT_STATUSES} />
        ),
    },
  ];
  if (access.canOperate) {
    columns.push({
      head: 'Remove',
      cell: (heat) => (
        <AskFirst
          label="Remove"
          ariaLabel={`Remove ${heat.name}`}
          disabled={busy}
          header="Remove this heat?"
          text={`Athletes in ${heat.name} stay entered in the event, but lose their heat and lane.`}
          onOk={() => run(DELETE_SPORTS_HEAT, { id: heat.id }, `${heat.name} removed.`)}
        />
      ),
    });
  }
  return (
    <SportsCard title="Heats">
      <KitTable
        columns={columns}
        rows={heats as Row[]}
        empty="No heats. Everyone entered runs together. Add heats when there are more athletes than lanes."
      />
      {access.canOperate && (
        <div className={styles.line}>
          <KitField label="New heat">
            <KitInput
              value={name}
              maxLength={HEAT_NAME_MAX}
              placeholder={suggested}
              onChange={(e) => setName(e.target.value)}
            />
          </KitField>
          <KitButton disabled={busy} onClick={() => void add(name.trim() || suggested)}>
            Add heat
          </KitButton>
          {!heats.some((heat) => heat.name.toLowerCase() === 'final') && (
            <KitButton kind="ghost" disabled={busy} onClick={() => void add('Final')}>
              Add a Final
            </KitButton>
          )}
        </div>
      )}
    </SportsCard>
  );
}

function HeatsBody({ meet }: { meet: SportsMeet }) {
  const [eventId, setEventId] = useState('');
  const event = runnableEvents(meet).find((e) => e.id === eventId);
  return (
    <>
      <EventChoice meet={meet} value={eventId} onChange={setEventId} label={heatsOptionLabel} />
      {runnableEvents(meet).length > 0 && !event && (
        <p className={styles.muted}>Choose an event to set up its heats and give athletes their lanes.</p>
      )}
      {event && (
        <>
          <HeatsCard event={event} />
          <SportsStartList key={event.id} event={event} />
        </>
      )}
    </>
  );
}

/** "Heats & lanes": an event's heats and its start list. */
export function SportsMeetHeats() {
  return <SportsMeetPage title="Heats & lanes">{(meet: SportsMeet) => <HeatsBody meet={meet} />}</SportsMeetPage>;
}
