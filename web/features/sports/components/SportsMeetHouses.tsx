import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { SCHOOL_HOUSE_NAME_MAX } from '@qen/contract';
import { describeServerError } from '@/core/data/errors';
import { KitBadge, KitButton, KitField, KitInput, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { CREATE_SCHOOL_HOUSE, GET_SPORTS_SCHOOL_HOUSES } from '../api/houses';
import { UPDATE_SPORTS_MEET } from '../api/meetChanges';
import type { SchoolHouse, SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { HOUSE_COLOURS, houseRows, type HouseRow } from '../utils/meetHouses';
import { HouseChip } from './HouseChip';
import { SOMETHING_WENT_WRONG } from './SportsMeetProvider';
import { SportsMeetPage } from './SportsMeetPage';
import styles from './Sports.module.css';

export const HOUSES_LOAD_FAILED = "Couldn't load the school's houses. Check your connection.";

/** The box, or for readers the pill, that says whether a house takes part. */
function TakingPart({ row, meet }: { row: HouseRow; meet: SportsMeet }) {
  const { access, busy, run, notify } = useSportsMeet();
  const ids = meet.houses.map((house) => house.id);
  if (!access.canSetup) return row.inMeet ? <KitBadge tone="ok">Taking part</KitBadge> : <KitBadge>Not in</KitBadge>;
  const toggle = () => {
    if (!row.inMeet) {
      return void run(
        UPDATE_SPORTS_MEET,
        { id: meet.id, input: { houses: [...ids, row.house.id] } },
        `${row.house.name} added to the meet.`,
      );
    }
    // The server refuses this too; saying so first spares a round trip and names the house.
    if (row.athletes > 0) return notify('error', `${row.house.name} has athletes in this meet. Remove them first.`);
    void run(
      UPDATE_SPORTS_MEET,
      { id: meet.id, input: { houses: ids.filter((id) => id !== row.house.id) } },
      `${row.house.name} taken out of the meet.`,
    );
  };
  const label = row.inMeet ? 'Taking part' : 'Not in';
  return (
    <label className={styles.chip}>
      <input
        type="checkbox"
        checked={row.inMeet}
        disabled={busy}
        onChange={toggle}
        aria-label={`${label}: ${row.house.name}`}
      />
      <span>{label}</span>
    </label>
  );
}

/** "Add a house": a new house of the whole school, put in this meet at once. */
function AddHouseForm({ meet, onAdded }: { meet: SportsMeet; onAdded: () => Promise<unknown> }) {
  const client = useApolloClient();
  const { busy, run, notify } = useSportsMeet();
  const [name, setName] = useState('');
  const [color, setColor] = useState<string>(HOUSE_COLOURS[0]);
  const [adding, setAdding] = useState(false);
  const add = async () => {
    setAdding(true);
    try {
      const answer = await client.mutate({
        mutation: CREATE_SCHOOL_HOUSE,
        variables: { schoolId: meet.schoolId, input: { name: name.trim(), color } },
        errorPolicy: 'all',
      });
      const id = answer.data?.createSchoolHouse?.id;
      if (answer.errors?.length || !id) throw answer;
      setName('');
      await onAdded().catch(() => undefined);
      await run(
        UPDATE_SPORTS_MEET,
        { id: meet.id, input: { houses: [...meet.houses.map((house) => house.id), id] } },
        'House created and added to the meet.',
      );
    } catch (error) {
      notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
    } finally {
      setAdding(false);
    }
  };
  return (
    <section className={styles.card} aria-label="Add a house">
      <h2 className={styles.cardTitle}>Add a house</h2>
      <p className={styles.muted}>
        A new house is added to the whole school (students can be put in it, and it joins the House Cup). To rename or
        remove a house, open Student Engagement, then Houses.
      </p>
      <KitField label="Name">
        <KitInput
          value={name}
          maxLength={SCHOOL_HOUSE_NAME_MAX}
          placeholder="Blue House"
          onChange={(e) => setName(e.target.value)}
        />
      </KitField>
      <div className={styles.swatches} role="group" aria-label="Colour">
        <span className={styles.muted}>Colour</span>
        {HOUSE_COLOURS.map((swatch) => (
          <button
            key={swatch}
            type="button"
            aria-label={`Colour ${swatch}`}
            aria-pressed={swatch === color}
            className={`${styles.swatchButton} ${swatch === color ? styles.swatchChosen : ''}`}
            style={{ background: swatch }}
            onClick={() => setColor(swatch)}
          />
        ))}
        <input type="color" aria-label="Pick another colour" value={color} onChange={(e) => setColor(e.target.value)} />
      </div>
      <KitButton disabled={adding || busy || !name.trim()} onClick={() => void add()}>
        {adding ? 'Adding…' : 'Add house'}
      </KitButton>
    </section>
  );
}

/** Which of the school's houses take part in the meet, and a new house on the spot. */
export function SportsMeetHouses() {
  const { access } = useSportsMeet();
  const query = useQuery(GET_SPORTS_SCHOOL_HOUSES, { fetchPolicy: 'network-only' });
  const schoolHouses: SchoolHouse[] | undefined = (query.data ?? query.previousData)?.sportsSchoolHouses;
  return (
    <SportsMeetPage title="Houses">
      {(meet: SportsMeet) => {
        const columns: ReadonlyArray<KitColumn<HouseRow & Record<string, unknown>>> = [
          { head: 'House', cell: (row) => <HouseChip house={row.house} /> },
          { head: 'Motto', cell: (row) => row.house.motto ?? '' },
          { head: 'Athletes', cell: (row) => (row.inMeet ? row.athletes : '') },
          { head: 'Points', cell: (row) => (row.inMeet ? row.points : '') },
          { head: 'In this meet', cell: (row) => <TakingPart row={row} meet={meet} /> },
        ];
        let table;
        if (!schoolHouses && query.loading) table = <p>Loading…</p>;
        else if (!schoolHouses)
          table = (
            <p className={styles.notice} role="alert">
              {HOUSES_LOAD_FAILED}
            </p>
          );
        else {
          const rows = houseRows(schoolHouses, meet);
          table =
            schoolHouses.length === 0 && rows.length === 0 ? (
              <p className={styles.muted}>
                Your school has no houses yet.{access.canSetup ? ' Add the first one below.' : ''}
              </p>
            ) : (
              <KitTable columns={columns} rows={rows.map((row) => ({ ...row, id: row.house.id }))} />
            );
        }
        return (
          <>
            <section className={styles.card} aria-label="Houses">
              <h2 className={styles.cardTitle}>Houses</h2>
              {table}
            </section>
            {access.canSetup && <AddHouseForm meet={meet} onAdded={() => query.refetch()} />}
          </>
        );
      }}
    </SportsMeetPage>
  );
}
