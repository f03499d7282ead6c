import { useState } from 'react';
import { KitButton, KitField, KitSelect, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { ADD_SPORTS_ENTRY, DELETE_SPORTS_EVENT, REMOVE_SPORTS_ENTRY } from '../api/meetParts';
import type { SportsEntry, SportsEvent, SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { eligibleAthletes } from '../utils/eligibleAthletes';
import { EVENT_CATEGORIES, eventTitle, formatSportsDate, labelOf } from '../utils/sportsFormat';
import { AskFirst } from './AskFirst';
import { AthleteHouse, bibPrefix } from './AthleteHouse';
import { SportsCard } from './SportsCard';
import styles from './Sports.module.css';

/** "Enter an athlete": the athletes the event may still take. */
function EnterAthlete({ event, meet }: { event: SportsEvent; meet: SportsMeet }) {
  const { busy, run } = useSportsMeet();
  const [chosen, setChosen] = useState('');
  if (meet.athletes.length === 0) {
    return <p className={styles.muted}>No athletes in this meet yet. Add them under Athletes first.</p>;
  }
  const options = eligibleAthletes(event, meet.athletes).map(
    (a) => [a.id, `${bibPrefix(a)}${a.name} (${a.house?.name || a.guestSchool || 'Guest'})`] as const,
  );
  const enter = async () => {
    if (await run(ADD_SPORTS_ENTRY, { eventId: event.id, athleteId: chosen })) setChosen('');
  };
  return (
    <div className={styles.line}>
      <KitField label="Enter an athlete">
        <KitSelect value={chosen} placeholder="Choose…" options={options} onChange={(e) => setChosen(e.target.value)} />
      </KitField>
      <KitButton disabled={busy || !chosen} onClick={() => void enter()}>
        Enter
      </KitButton>
    </div>
  );
}

/** The chosen event: its details, who is entered, and for officials entering and taking out. */
export function SportsEventEntries({
  event,
  meet,
  onEdit,
  onClose,
}: {
  event: SportsEvent;
  meet: SportsMeet;
  onEdit: () => void;
  onClose: () => void;
}) {
  const { access, busy, run } = useSportsMeet();
  const hasResult = new Set(event.results.map((result) => result.entryId));
  const columns: Array<KitColumn<SportsEntry & Record<string, unknown>>> = [
    { head: 'Bib', cell: (entry) => entry.athlete?.bibNumber ?? '' },
    { head: 'Athlete', cell: (entry) => entry.athlete?.name ?? '' },
    { head: 'House', cell: (entry) => <AthleteHouse athlete={entry.athlete} /> },
    { head: 'Heat', cell: (entry) => entry.heat?.name ?? '' },
    { head: 'Lane', cell: (entry) => entry.lane ?? '' },
  ];
  if (access.canOperate) {
    columns.push({
      head: 'Remove',
      cell: (entry) => (
        <KitButton
          kind="danger"
          disabled={busy}
          aria-label={`Remove ${entry.athlete?.name ?? ''}`}
          title={hasResult.has(entry.id) ? 'This also removes their result' : undefined}
          onClick={() => void run(REMOVE_SPORTS_ENTRY, { id: entry.id }, `${entry.athlete?.name ?? ''} taken out.`)}
        >
          Remove
        </KitButton>
      ),
    });
  }
  const when = event.scheduledTime ? ` · ${formatSportsDate(event.scheduledTime, true)}` : '';
  return (
    <SportsCard title={eventTitle(event)}>
      <p className={styles.muted}>
        {labelOf(EVENT_CATEGORIES, event.category)} · up to {event.maxParticipantsPerHouse ?? 3} per house{when}
      </p>
      <div className={styles.line}>
        {access.canOperate && (
          <KitButton kind="ghost" onClick={onEdit}>
            Edit
          </KitButton>
        )}
        {access.canSetup && (
          <AskFirst
            label="Delete"
            disabled={busy}
            header="Delete this event?"
            text="Its entries and results are removed too, and the house standings are worked out again without it."
            onOk={async () => {
              if (await run(DELETE_SPORTS_EVENT, { id: event.id }, 'Event deleted.')) onClose();
            }}
          />
        )}
        <KitButton kind="ghost" onClick={onClose}>
          Close
        </KitButton>
      </div>
      {access.canOperate && <EnterAthlete event={event} meet={meet} />}
      <KitTable
        columns={columns}
        rows={event.entries as Array<SportsEntry & Record<string, unknown>>}
        empty="Nobody is entered in this event yet."
      />
      {event.entries.length > 0 && (
        <p className={styles.muted}>Set heats and lanes for this event under Heats &amp; lanes.</p>
      )}
    </SportsCard>
  );
}
