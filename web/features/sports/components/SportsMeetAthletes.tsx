import { useState } from 'react';
import { KitTable, KitTabs, type KitColumn } from '@/core/ui/compact/kit';
import { REMOVE_SPORTS_ATHLETE } from '../api/meetParts';
import type { SportsAthlete, SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { ATHLETE_GENDERS, labelOf } from '../utils/sportsFormat';
import { AskFirst } from './AskFirst';
import { AthleteHouse } from './AthleteHouse';
import { InvitedSchools } from './InvitedSchools';
import { SportsCard } from './SportsCard';
import { SportsGuestForm } from './SportsGuestForm';
import { SportsMeetPage } from './SportsMeetPage';
import { SportsNoAccess } from './SportsNoAccess';
import { SportsStudentSearch } from './SportsStudentSearch';
import styles from './Sports.module.css';

const GUESTS = 'GUESTS';

/** The meet's athletes by house, with how many events each is entered in. */
function AthletesCard({ meet }: { meet: SportsMeet }) {
  const { access, busy, run } = useSportsMeet();
  const [tab, setTab] = useState('ALL');
  const tabs = [
    ['ALL', 'All'] as const,
    ...[...meet.houses].sort((a, b) => a.name.localeCompare(b.name)).map((h) => [h.id, h.name] as const),
    [GUESTS, 'Guests'] as const,
  ];
  const shown = meet.athletes.filter((a) => tab === 'ALL' || (tab === GUESTS ? !a.house : a.house?.id === tab));
  const eventsOf = (athlete: SportsAthlete) =>
    meet.events.filter((event) => event.entries.some((entry) => entry.athlete?.id === athlete.id)).length;
  const columns: Array<KitColumn<SportsAthlete & Record<string, unknown>>> = [
    { head: 'Bib', cell: (a) => a.bibNumber ?? '' },
    { head: 'Name', cell: (a) => a.name },
    { head: 'Gender', cell: (a) => labelOf(ATHLETE_GENDERS, a.gender) },
    { head: 'House', cell: (a) => <AthleteHouse athlete={a} /> },
    { head: 'Events', cell: (a) => eventsOf(a) },
  ];
  if (access.canOperate) {
    columns.push({
      head: 'Remove',
      cell: (a) => (
        <AskFirst
          label="Remove"
          ariaLabel={`Remove ${a.name}`}
          disabled={busy}
          header="Remove this athlete?"
          text={`${a.name} is taken out of every event, and any results they have are removed.`}
          onOk={() => run(REMOVE_SPORTS_ATHLETE, { id: a.id }, `${a.name} removed.`)}
        />
      ),
    });
  }
  return (
    <SportsCard title={`Athletes (${meet.athletes.length})`}>
      <KitTabs tabs={tabs} value={tab} onChange={setTab} />
      <KitTable
        columns={columns}
        rows={shown as Array<SportsAthlete & Record<string, unknown>>}
        empty="No athletes here yet."
      />
    </SportsCard>
  );
}

/** Adding the school's students and guests to the meet, and the list of its athletes. */
export function SportsMeetAthletes() {
  const { access } = useSportsMeet();
  return (
    <SportsMeetPage title="Athletes">
      {(meet: SportsMeet) => (
        <>
          {!access.canOperate && <SportsNoAccess what="add or remove athletes" />}
          {access.canOperate && meet.houses.length === 0 && (
            <p className={styles.notice}>Choose the meet&apos;s houses (under Houses) before adding athletes.</p>
          )}
          {access.canOperate && meet.houses.length > 0 && (
            <div className={styles.sideBySide}>
              <SportsStudentSearch meet={meet} />
              <SportsGuestForm meet={meet} />
            </div>
          )}
          {access.canSetup && <InvitedSchools meet={meet} />}
          <AthletesCard meet={meet} />
        </>
      )}
    </SportsMeetPage>
  );
}
