/**
 * Running an event on the day: its heats, the start list (each entry's heat and lane, never two in
 * one lane of a heat) and its results. A save of results replaces the event's whole set; points and
 * medals are worked out from the meet's points table whenever the meet is read, so the standings
 * follow at once and a changed table rescores everything. An event whose every entry is placed is
 * marked completed.
 */
import type { Context } from '../../graphql/context.js';
import { badInput, checkedChanges, notFound } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { announceMeetChange } from './sportsFeed.js';
import { heatChanges, laneOf, positionOf, resultValueOf, type SportsHeatInput } from './sportsEventInput.js';
import { EVENT_MISSING } from './sportsEvents.js';
import { eventAnswerOf, eventPartsOf, operatorPart, removeAll } from './sportsParts.js';
import { SPORTS_ENTRIES, SPORTS_EVENTS, SPORTS_HEATS, SPORTS_RESULTS } from './sportsRecords.js';

export const sportsHeatTypeDefs = `
input SportsHeatInput { name: String, status: String }
"An entry's place on the start list: its heat (null for none) and lane (null when not decided)."
input SportsLaneInput { entryId: ID!, heatId: ID, lane: Int }
"A finishing position (1 = first; equal positions are a tie) and the time, distance or score."
input SportsResultInput { entryId: ID!, position: Int!, value: Float }
extend type Mutation {
  createSportsHeat(eventId: ID!, input: SportsHeatInput!): SportsHeat!
  updateSportsHeat(id: ID!, input: SportsHeatInput!): SportsHeat!
  "Removes the heat; its athletes stay entered without heat and lane."
  deleteSportsHeat(id: ID!): SportsHeat!
  "Sets the heat and lane of the event's entries; two entries in one lane of a heat are refused."
  setSportsEventLanes(eventId: ID!, entries: [SportsLaneInput!]!): SportsEvent!
  "Replaces the event's results with these; the event is completed when every entry is placed."
  saveSportsEventResults(eventId: ID!, results: [SportsResultInput!]!): SportsEvent!
}
`;

const HEAT_MISSING = 'That heat is no longer in this event.';
export const LANE_TAKEN = 'Two athletes are in the same lane of the same heat.';
/** Positions go no further than this, or the number of entries when there are more. */
const POSITIONS_AT_LEAST = 8;

type Heat = { id: string; name: unknown; order: unknown; status: unknown };
const heatAnswer = (heat: { id: string; data: Record<string, unknown> }): Heat => ({
  id: heat.id,
  name: heat.data.name,
  order: Number(heat.data.order) || 0,
  status: heat.data.status ?? 'UPCOMING',
});

function createSportsHeat(_: unknown, args: { eventId: string; input: SportsHeatInput }, ctx: Context) {
  const { meet, record: event } = operatorPart(ctx, SPORTS_EVENTS, args.eventId, EVENT_MISSING);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => heatChanges(input as SportsHeatInput, true), { ...args.input });
  const heat = storage.transaction(() => {
    const heats = eventPartsOf(storage, SPORTS_HEATS, meet, event.id);
    const last = Math.max(0, ...heats.map((h) => Number(h.data.order) || 0));
    return storage.saveDocument(SPORTS_HEATS, newId(), meet.schoolId!, {
      ...fields,
      meetId: meet.id,
      eventId: event.id,
      order: last + 1,
    });
  });
  announceMeetChange(storage, meet.id, 'HEAT', event.id);
  return heatAnswer(heat);
}

function updateSportsHeat(_: unknown, args: { id: string; input: SportsHeatInput }, ctx: Context) {
  const { meet, record } = operatorPart(ctx, SPORTS_HEATS, args.id, HEAT_MISSING);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => heatChanges(input as SportsHeatInput, false), { ...args.input });
  const heat = storage.saveDocument(SPORTS_HEATS, record.id, record.schoolId!, { ...record.data, ...fields });
  announceMeetChange(storage, meet.id, 'HEAT', String(record.data.eventId));
  return heatAnswer(heat);
}

function deleteSportsHeat(_: unknown, args: { id: string }, ctx: Context) {
  const { meet, record } = operatorPart(ctx, SPORTS_HEATS, args.id, HEAT_MISSING);
  const { storage } = ctx.services;
  storage.transaction(() => {
    removeAll(storage, [record]);
    for (const entry of eventPartsOf(storage, SPORTS_ENTRIES, meet, String(record.data.eventId))) {
      if (entry.data.heatId !== record.id) continue;
      storage.saveDocument(SPORTS_ENTRIES, entry.id, entry.schoolId!, { ...entry.data, heatId: null, lane: null });
    }
  });
  announceMeetChange(storage, meet.id, 'HEAT', String(record.data.eventId));
  return heatAnswer(record);
}

function setSportsEventLanes(
  _: unknown,
  args: { eventId: string; entries: Array<{ entryId: string; heatId?: string | null; lane?: number | null }> },
  ctx: Context,
) {
  const { identity, meet, record: event } = operatorPart(ctx, SPORTS_EVENTS, args.eventId, EVENT_MISSING);
  const { storage } = ctx.services;
  storage.transaction(() => {
    const entries = new Map(eventPartsOf(storage, SPORTS_ENTRIES, meet, event.id).map((e) => [e.id, e]));
    const heatIds = new Set(eventPartsOf(storage, SPORTS_HEATS, meet, event.id).map((h) => h.id));
    const placed = new Map<string, { heatId: string | null; lane: number | null }>();
    for (const item of args.entries) {
      if (!entries.has(item.entryId)) throw badInput('Every entry on the start list must be one of this event.');
      if (placed.has(item.entryId)) throw badInput('An entry appears twice on the start list.');
      const heatId = item.heatId || null;
      if (heatId && !heatIds.has(heatId)) throw notFound('That heat is no longer in this event.');
      placed.set(item.entryId, { heatId, lane: checkedChanges(() => laneOf(item.lane), {}) });
    }
    // The check covers the start list as it will be: entries not sent keep what they had.
    const taken = new Set<string>();
    for (const entry of entries.values()) {
      const now = placed.get(entry.id) ?? {
        heatId: heatIds.has(String(entry.data.heatId)) ? String(entry.data.heatId) : null,
        lane: typeof entry.data.lane === 'number' ? entry.data.lane : null,
      };
      if (now.lane == null) continue;
      const key = `${now.heatId ?? ''}|${now.lane}`;
      if (taken.has(key)) throw badInput(LANE_TAKEN);
      taken.add(key);
    }
    for (const [entryId, { heatId, lane }] of placed) {
      const entry = entries.get(entryId)!;
      storage.saveDocument(SPORTS_ENTRIES, entry.id, entry.schoolId!, { ...entry.data, heatId, lane });
    }
  });
  announceMeetChange(storage, meet.id, 'LANES', event.id);
  return eventAnswerOf(storage, meet, event.id, identity.userId);
}

function saveSportsEventResults(
  _: unknown,
  args: { eventId: string; results: Array<{ entryId: string; position: number; value?: number | null }> },
  ctx: Context,
) {
  const { identity, meet, record: event } = operatorPart(ctx, SPORTS_EVENTS, args.eventId, EVENT_MISSING);
  const { storage } = ctx.services;
  storage.transaction(() => {
    const entries = new Map(eventPartsOf(storage, SPORTS_ENTRIES, meet, event.id).map((e) => [e.id, e]));
    const most = Math.max(POSITIONS_AT_LEAST, entries.size);
    const seen = new Set<string>();
    const rows = args.results.map((item) => {
      const entry = entries.get(item.entryId);
      if (!entry) throw badInput('Every result must be for an entry of this event.');
      if (seen.has(entry.id)) throw badInput('An entry has two results.');
      seen.add(entry.id);
      return {
        entry,
        position: checkedChanges(() => positionOf(item.position, most), {}),
        value: checkedChanges(() => resultValueOf(item.value), {}),
      };
    });
    removeAll(storage, eventPartsOf(storage, SPORTS_RESULTS, meet, event.id));
    for (const { entry, position, value } of rows) {
      storage.saveDocument(SPORTS_RESULTS, newId(), meet.schoolId!, {
        meetId: meet.id,
        eventId: event.id,
        entryId: entry.id,
        athleteId: entry.data.athleteId,
        position,
        value,
        recordedBy: identity.userId,
      });
    }
    if (entries.size > 0 && rows.length === entries.size && event.data.status !== 'CANCELLED') {
      storage.saveDocument(SPORTS_EVENTS, event.id, event.schoolId!, { ...event.data, status: 'COMPLETED' });
    }
  });
  announceMeetChange(storage, meet.id, 'RESULTS', event.id);
  return eventAnswerOf(storage, meet, event.id, identity.userId);
}

export const sportsHeatResolvers = {
  Mutation: { createSportsHeat, updateSportsHeat, deleteSportsHeat, setSportsEventLanes, saveSportsEventResults },
};
