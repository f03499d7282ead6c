import { KitTable, type KitColumn } from '@/core/ui/compact/kit';
import type { SportsStanding } from '../api/sportsTypes';
import { MEDAL_SIGNS } from '../utils/sportsFormat';
import { HouseChip } from './HouseChip';

type Row = SportsStanding & Record<string, unknown>;

const COLUMNS: ReadonlyArray<KitColumn<Row>> = [
  { head: '#', cell: (row) => row.rank, width: 40 },
  { head: 'House', cell: (row) => <HouseChip house={row.house} /> },
  { head: 'Points', cell: (row) => <strong>{row.totalPoints}</strong> },
];
const MEDAL_COLUMNS: ReadonlyArray<KitColumn<Row>> = [
  { head: MEDAL_SIGNS.GOLD, cell: (row) => row.gold, width: 48 },
  { head: MEDAL_SIGNS.SILVER, cell: (row) => row.silver, width: 48 },
  { head: MEDAL_SIGNS.BRONZE, cell: (row) => row.bronze, width: 48 },
];

/** The houses in the order given, with their points and, unless turned off, their medals. */
export function HouseStandingsTable({ standings, medals = true }: { standings: SportsStanding[]; medals?: boolean }) {
  return (
    <KitTable<Row>
      columns={medals ? [...COLUMNS, ...MEDAL_COLUMNS] : COLUMNS}
      rows={standings.map((s) => ({ ...s, id: s.house.id }))}
      empty="No houses in this meet yet."
    />
  );
}
