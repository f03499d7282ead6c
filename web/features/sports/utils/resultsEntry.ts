import type { SportsEvent } from '../api/sportsTypes';

/** An entry's result as edited: its position ('' for no result) and value as typed ('' when not given). */
export interface ResultChoice {
  position: string;
  value: string;
}

/** The results being edited, by entry id. */
export type ResultsValue = Record<string, ResultChoice>;

type EventResults = Pick<SportsEvent, 'entries' | 'results'>;

const MEDALS = ['GOLD', 'SILVER', 'BRONZE'] as const;
/** However few are entered, positions run at least this far. */
const POSITIONS_AT_LEAST = 8;

/** The results as the server has them. */
export function resultsOf(event: EventResults): ResultsValue {
  const saved = new Map(event.results.map((result) => [result.entryId, result]));
  return Object.fromEntries(
    event.entries.map((entry) => {
      const result = saved.get(entry.id);
      return [
        entry.id,
        { position: result ? String(result.position) : '', value: result?.value == null ? '' : String(result.value) },
      ];
    }),
  );
}

/** The positions offered: 1 to the larger of 8 and the number of entries. */
export const positionsOffered = (entries: number): number[] =>
  Array.from({ length: Math.max(POSITIONS_AT_LEAST, entries) }, (_, i) => i + 1);

/**
 * The medal and points a position earns, as the server will score them: medals for the first three
 * places (guests too), points from the table only for an athlete with a house and a place the table has.
 */
export function scorePreview(position: number, hasHouse: boolean, pointsTable: readonly number[]) {
  return {
    medal: position >= 1 && position <= 3 ? MEDALS[position - 1] : null,
    points: hasHouse && position >= 1 ? (pointsTable[position - 1] ?? 0) : 0,
  };
}

/** What a save sends: every entry with a position, the value as a number or null. */
export function resultInputs(event: EventResults, value: ResultsValue) {
  return event.entries.flatMap((entry) => {
    const choice = value[entry.id];
    if (!choice?.position) return [];
    const typed = choice.value.trim();
    return [{ entryId: entry.id, position: Number(choice.position), value: typed === '' ? null : Number(typed) }];
  });
}

/** How many entries have a position. */
export const placedCount = (value: ResultsValue) => Object.values(value).filter((choice) => !!choice.position).length;
