import { useState } from 'react';
import { KitTable, KitTabs, type KitColumn } from '@/core/ui/compact/kit';
import type { SportsEvent, SportsMeet } from '../api/sportsTypes';
import { medalTable, type MedalRow } from '../utils/scoreboard';
import { EVENT_STATUSES, eventTitle, formatResultValue, MEDAL_SIGNS, ordinal } from '../utils/sportsFormat';
import { AthleteHouse } from './AthleteHouse';
import { HouseChip } from './HouseChip';
import { HouseStandingsTable } from './HouseStandingsTable';
import { SportsCard } from './SportsCard';
import { SportsMeetPage } from './SportsMeetPage';
import { StatusPill } from './StatusPill';
import styles from './Sports.module.css';

type Row = MedalRow & Record<string, unknown>;
type Tab = 'results' | 'upcoming';

const MEDAL_COLUMNS: ReadonlyArray<KitColumn<Row>> = [
  { head: 'House', cell: (row) => <HouseChip house={row.house} /> },
  { head: MEDAL_SIGNS.GOLD, cell: (row) => row.gold, width: 48 },
  { head: MEDAL_SIGNS.SILVER, cell: (row) => row.silver, width: 48 },
  { head: MEDAL_SIGNS.BRONZE, cell: (row) => row.bronze, width: 48 },
  { head: 'Total', cell: (row) => <strong>{row.total}</strong>, width: 60 },
];

/** One event's card: its results in the server's order, or how many are entered. */
function EventResults({ event }: { event: SportsEvent }) {
  const title = eventTitle(event);
  return (
    <section className={styles.card} aria-label={title}>
      <div className={styles.line}>
        <h3 className={styles.cardTitle}>{title}</h3>
        <StatusPill status={event.status} labels={EVENT_STATUSES} />
      </div>
      {event.results.length === 0 ? (
        <p className={styles.muted}>
          {event.entryCount} entered{event.division ? ` · ${event.division}` : ''}
        </p>
      ) : (
        <ul className={styles.plainList}>
          {event.results.map((result) => (
            <li key={result.id} className={styles.option}>
              <span>
                {result.medal ? `${MEDAL_SIGNS[result.medal] ?? ''} ` : ''}
                {ordinal(result.position)}
              </span>
              <span>{result.athlete?.name}</span>
              <AthleteHouse athlete={result.athlete} />
              <span>{formatResultValue(result.value, event.resultUnit)}</span>
              <strong>{result.pointsEarned > 0 ? `+${result.pointsEarned}` : ''}</strong>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function Scoreboard({ meet }: { meet: SportsMeet }) {
  const [tab, setTab] = useState<Tab>('results');
  const withResults = meet.events.filter((e) => e.results.length > 0);
  const upcoming = meet.events.filter((e) => e.status === 'UPCOMING');
  const shown = tab === 'results' ? withResults : upcoming;
  return (
    <>
      <div className={styles.sideBySide}>
        <SportsCard title="House standings">
          <HouseStandingsTable standings={meet.standings} medals={false} />
        </SportsCard>
        <SportsCard title="Medal table">
          <KitTable<Row>
            columns={MEDAL_COLUMNS}
            rows={medalTable(meet.standings).map((row) => ({ ...row, id: row.house.id }))}
            empty="No houses in this meet yet."
          />
        </SportsCard>
      </div>
      <KitTabs<Tab>
        tabs={[
          ['results', `Results (${withResults.length})`],
          ['upcoming', `Still to come (${upcoming.length})`],
        ]}
        value={tab}
        onChange={setTab}
      />
      {shown.length === 0 ? (
        <p className={styles.muted}>
          {tab === 'results' ? 'No results have been entered yet.' : 'Nothing left to run.'}
        </p>
      ) : (
        shown.map((event) => <EventResults key={event.id} event={event} />)
      )}
    </>
  );
}

/** How the houses stand, the medals, and each event's results. */
export function SportsMeetScoreboard() {
  return <SportsMeetPage title="Scoreboard">{(meet) => <Scoreboard meet={meet} />}</SportsMeetPage>;
}
