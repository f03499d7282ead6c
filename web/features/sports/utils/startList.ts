import type { SportsEvent } from '../api/sportsTypes';

/** An entry's place on the start list as edited: its heat ('' for none) and lane as typed ('' when not decided). */
export interface LaneChoice {
  heatId: string;
  lane: string;
}

/** The start list being edited, by entry id. */
export type StartListValue = Record<string, LaneChoice>;

type EventLanes = Pick<SportsEvent, 'entries' | 'heats'>;

/** The start list as the server has it; an entry whose heat is gone has none. */
export function startListOf(event: EventLanes): StartListValue {
  const heats = new Set(event.heats.map((heat) => heat.id));
  return Object.fromEntries(
    event.entries.map((entry) => [
      entry.id,
      {
        heatId: entry.heat && heats.has(entry.heat.id) ? entry.heat.id : '',
        lane: entry.lane == null ? '' : String(entry.lane),
      },
    ]),
  );
}

const choiceOf = (value: StartListValue, entryId: string): LaneChoice => value[entryId] ?? { heatId: '', lane: '' };

/**
 * The entries that share a lane with another in the same heat (or both in no heat). Lanes are
 * compared as numbers, so 03 and 3 are the same lane.
 */
export function laneConflicts(event: EventLanes, value: StartListValue): Set<string> {
  const byPlace = new Map<string, string[]>();
  for (const entry of event.entries) {
    const { heatId, lane } = choiceOf(value, entry.id);
    if (lane.trim() === '') continue;
    const key = `${heatId}|${Number(lane)}`;
    byPlace.set(key, [...(byPlace.get(key) ?? []), entry.id]);
  }
  return new Set([...byPlace.values()].filter((ids) => ids.length > 1).flat());
}

/** The entries dealt in list order over the heats in their order, each taking the next lane of its heat. */
export function spreadAcrossHeats(event: EventLanes): StartListValue {
  const heats = [...event.heats].sort((a, b) => a.order - b.order);
  if (heats.length === 0) return numberTheLanes(event, startListOf(event));
  const next = heats.map(() => 0);
  return Object.fromEntries(
    event.entries.map((entry, i) => {
      const h = i % heats.length;
      next[h] += 1;
      return [entry.id, { heatId: heats[h].id, lane: String(next[h]) }];
    }),
  );
}

/** Each entry keeps its heat; the lanes of each heat (and of the entries without one) run 1, 2, 3 … in list order. */
export function numberTheLanes(event: EventLanes, value: StartListValue): StartListValue {
  const next = new Map<string, number>();
  return Object.fromEntries(
    event.entries.map((entry) => {
      const { heatId } = choiceOf(value, entry.id);
      const lane = (next.get(heatId) ?? 0) + 1;
      next.set(heatId, lane);
      return [entry.id, { heatId, lane: String(lane) }];
    }),
  );
}

/** What a save sends: every entry's heat (null for none) and lane (null when empty). */
export function laneInputs(event: EventLanes, value: StartListValue) {
  return event.entries.map((entry) => {
    const { heatId, lane } = choiceOf(value, entry.id);
    return { entryId: entry.id, heatId: heatId || null, lane: lane.trim() === '' ? null : Number(lane) };
  });
}

/** A lane as typed: digits only. */
export const laneDigits = (typed: string) => typed.replace(/\D/g, '').slice(0, 2);
