import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { loadFailure } from '../hooks/useEngagementRun';
import { KitButton, KitPage, kitStyles } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { Prompt } from '@/core/ui/kit/Prompt';
import { DELETE_SCHOOL_HOUSE, GET_SCHOOL_HOUSES, type HouseStanding, type SchoolHouse } from '../api/houses';
import { AddHouseCard } from './AddHouseCard';
import { HousePointsCard } from './HousePointsCard';
import styles from './Engagement.module.css';
import { EmptyState, ErrorNotice } from '@/core/ui/kit/ScreenStates';

/** The houses and this term's House Cup: standings, giving house points, adding and removing houses. */
export function EngagementHouses() {
  const schoolId = useSchoolIdForRole('admin');
  const run = useRunMutation();
  const query = useQuery(GET_SCHOOL_HOUSES, {
    variables: { schoolId: schoolId ?? '' },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
    notifyOnNetworkStatusChange: true,
  });
  const [remove] = useMutation(DELETE_SCHOOL_HOUSE, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [removing, setRemoving] = useState<HouseStanding | null>(null);
  const data = query.data ?? query.previousData;
  const reload = () => void query.refetch();

  const confirmRemove = async () => {
    const house = removing;
    setRemoving(null);
    if (!house || !schoolId) return;
    const done = await run(remove({ variables: { schoolId, id: house.id } }), `Removed ${house.name}.`);
    if (!done) return;
    if (selectedId === house.id) setSelectedId(null);
    reload();
  };

  const selected = data?.houseStandings.find((row) => row.id === selectedId) ?? null;
  const colours = new Map((data?.schoolHouses ?? []).map((house: SchoolHouse) => [house.id, house.color]));

  return (
    <KitPage
      title="Houses & House Cup"
      hint="A house scores its members' points this term plus house points given here. Students join a house through the House field on their student record."
    >
      <section className={styles.card} aria-label="House Cup — this term">
        <h2 className={styles.cardTitle}>House Cup — this term</h2>
        {query.error && !data ? (
          <ErrorNotice>{loadFailure(query.error)}</ErrorNotice>
        ) : !data ? (
          <p className={kitStyles.hint}>Loading…</p>
        ) : data.houseStandings.length === 0 ? (
          <EmptyState>No houses yet. Add one below.</EmptyState>
        ) : (
          <StandingsTable
            rows={data.houseStandings}
            colours={colours}
            selectedId={selectedId}
            onSelect={setSelectedId}
            onRemove={setRemoving}
          />
        )}
      </section>
      {selected && schoolId && (
        <HousePointsCard
          key={selected.id}
          schoolId={schoolId}
          house={selected}
          onSaved={reload}
          onClose={() => setSelectedId(null)}
        />
      )}
      {schoolId && <AddHouseCard schoolId={schoolId} onAdded={reload} />}
      <Prompt
        header="Remove house?"
        text={removing ? `${removing.name} will be removed from the House Cup. Students keep their own points.` : ''}
        show={removing !== null}
        setShow={(show) => !show && setRemoving(null)}
        onClick={() => void confirmRemove()}
      />
    </KitPage>
  );
}

function StandingsTable({
  rows,
  colours,
  selectedId,
  onSelect,
  onRemove,
}: {
  rows: HouseStanding[];
  colours: Map<string, string | null>;
  selectedId: string | null;
  onSelect: (id: string) => void;
  onRemove: (house: HouseStanding) => void;
}) {
  return (
    <div className={kitStyles.tableWrap}>
      <table className={kitStyles.table}>
        <thead>
          <tr>
            <th>#</th>
            <th>House</th>
            <th>Members</th>
            <th>Members' XP</th>
            <th>House points</th>
            <th>Total</th>
            <th aria-label="Actions" />
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr
              key={row.id}
              className={row.id === selectedId ? styles.selected : undefined}
              aria-selected={row.id === selectedId}
            >
              <td>{row.rank}</td>
              <td>
                <span className={styles.swatch} style={{ background: colours.get(row.id) ?? 'transparent' }} />
                {row.name}
              </td>
              <td>{row.memberCount}</td>
              <td>{row.memberXp}</td>
              <td className={row.housePoints < 0 ? styles.negative : undefined}>{row.housePoints}</td>
              <td>
                <strong>{row.total}</strong>
              </td>
              <td>
                <KitButton kind="ghost" onClick={() => onSelect(row.id)}>
                  Give points
                </KitButton>{' '}
                <KitButton kind="danger" onClick={() => onRemove(row)}>
                  Remove
                </KitButton>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
