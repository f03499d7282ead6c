import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { describeServerError } from '@/core/data/errors';
import { KitBadge, KitInput, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { GET_SPORTS_OFFICIALS, SET_SPORTS_OFFICIAL, type SportsOfficial } from '../api/officials';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { SOMETHING_WENT_WRONG } from './SportsMeetProvider';
import { SportsMeetPage } from './SportsMeetPage';
import styles from './Sports.module.css';

export const STAFF_LOAD_FAILED = "Couldn't load your staff. Check your connection.";

type Row = SportsOfficial & Record<string, unknown>;

/** Staff whose "first last" name, in lower case, holds the trimmed search. */
export const matchingStaff = (staff: readonly SportsOfficial[], search: string) => {
  const wanted = search.trim().toLowerCase();
  return staff.filter((s) => `${s.firstName} ${s.lastName}`.toLowerCase().includes(wanted));
};

function OfficialsList() {
  const client = useApolloClient();
  const { notify } = useSportsMeet();
  const query = useQuery(GET_SPORTS_OFFICIALS, { fetchPolicy: 'network-only' });
  const staff = (query.data ?? query.previousData)?.sportsOfficials;
  const [search, setSearch] = useState('');
  const [toggling, setToggling] = useState<string | null>(null);

  const toggle = async (person: SportsOfficial) => {
    setToggling(person.id);
    try {
      const answer = await client.mutate({
        mutation: SET_SPORTS_OFFICIAL,
        variables: { staffId: person.id, enabled: !person.isOfficial },
        errorPolicy: 'all',
      });
      if (answer.errors?.length) throw answer;
      await query.refetch();
      notify(
        'success',
        person.isOfficial
          ? `${person.firstName} is no longer a sports official.`
          : `${person.firstName} can now run sports meets.`,
      );
    } catch (error) {
      notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
    } finally {
      setToggling(null);
    }
  };

  const columns: ReadonlyArray<KitColumn<Row>> = [
    { head: 'Name', cell: (row) => `${row.firstName} ${row.lastName}` },
    { head: 'Role', cell: (row) => (row.staffType === 'Teacher' ? 'Teacher' : 'Non-teaching staff') },
    {
      head: 'Official',
      cell: (row) => {
        const label = row.isOfficial ? 'Official' : 'Not an official';
        return (
          <span className={styles.line}>
            <label className={styles.chip}>
              <input
                type="checkbox"
                checked={row.isOfficial}
                disabled={toggling === row.id}
                aria-label={`${label}: ${row.firstName} ${row.lastName}`}
                onChange={() => void toggle(row)}
              />
              <span>{label}</span>
            </label>
            {row.onDuty && <KitBadge tone="teal">On sports duty today</KitBadge>}
          </span>
        );
      },
    },
  ];
  const count = (staff ?? []).filter((s) => s.isOfficial || s.onDuty).length;

  let body;
  if (!staff && query.loading) body = <p>Loading…</p>;
  else if (!staff)
    body = (
      <p className={styles.notice} role="alert">
        {STAFF_LOAD_FAILED}
      </p>
    );
  else body = <KitTable<Row> columns={columns} rows={matchingStaff(staff, search) as Row[]} empty="No staff match." />;

  return (
    <section className={styles.card} aria-label="Sports officials">
      <div className={styles.line}>
        <h2 className={styles.cardTitle}>Sports officials ({count})</h2>
        <KitInput placeholder="Search staff" value={search} onChange={(e) => setSearch(e.target.value)} />
      </div>
      <p className={styles.muted}>
        An official can add athletes, manage events and enter results in any meet. Everyone else on staff can look but
        not change anything. To make someone an official for the day only, give them a duty with the &quot;Manage
        sports&quot; permission (Staff, then Duties).
      </p>
      {body}
    </section>
  );
}

/** The admin chooses the staff who may run meets. */
export function SportsMeetOfficials() {
  const { access } = useSportsMeet();
  return (
    <SportsMeetPage title="Officials" subtitle="Who can run your sports meets">
      {access.canSetup ? (
        <OfficialsList />
      ) : (
        <p className={styles.muted}>Only the school admin can choose officials.</p>
      )}
    </SportsMeetPage>
  );
}
