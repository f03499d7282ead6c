import { describe, expect, it } from 'vitest';
import { athlete, entryOf, eventOf, house } from '../testing/sportsFactories';
import { eligibleAthletes } from './eligibleAthletes';
import { eventFormOf, eventInputOf } from './eventForm';
import { afterSave, hasEdits, mergeServerValue } from './keepEdits';
import { placedCount, positionsOffered, resultInputs, resultsOf, scorePreview } from './resultsEntry';
import { laneConflicts, laneInputs, numberTheLanes, spreadAcrossHeats, startListOf } from './startList';

const red = house('Red');
const blue = house('Blue');

describe('eligibleAthletes', () => {
  const boy = athlete('Bo Red', red);
  const girl = athlete('Gia Blue', blue, { gender: 'FEMALE' });
  it.each([
    ['MALE', ['Bo Red']],
    ['FEMALE', ['Gia Blue']],
    ['MIXED', ['Bo Red', 'Gia Blue']],
    ['OPEN', ['Bo Red', 'Gia Blue']],
  ])('a %s event offers %j', (gender, names) => {
    expect(eligibleAthletes(eventOf({ gender }), [boy, girl]).map((a) => a.name)).toEqual(names);
  });

  it('stops offering a house at its limit and never offers the entered, while guests still come', () => {
    const reds = ['R1', 'R2', 'R3', 'R4'].map((n) => athlete(n, red));
    const guests = [athlete('G1', null), athlete('G2', null)];
    const event = eventOf({
      maxParticipantsPerHouse: 3,
      entries: [...reds.slice(0, 3), guests[0]].map((a) => entryOf(a)),
    });
    expect(eligibleAthletes(event, [...reds, ...guests, athlete('Bo Blue', blue)]).map((a) => a.firstName)).toEqual([
      'G2',
      'Bo',
    ]);
  });
});

describe('the start list', () => {
  const runners = ['A', 'B', 'C', 'D', 'E', 'F', 'G'].map((n) => athlete(n, red));
  const heats = [1, 2, 3].map((order) => ({ id: `h${order}`, name: `Heat ${order}`, order, status: 'UPCOMING' }));
  const event = eventOf({ heats, entries: runners.map((a) => entryOf(a)) });
  const ids = event.entries.map((e) => e.id);

  it.each([
    [
      '3 and 03 in one heat',
      [
        ['h1', '3'],
        ['h1', '03'],
      ],
      [0, 1],
    ],
    [
      'the same lane in two heats',
      [
        ['h1', '3'],
        ['h2', '3'],
      ],
      [],
    ],
    [
      'the same lane with no heat',
      [
        ['', '2'],
        ['', '2'],
      ],
      [0, 1],
    ],
    [
      'empty lanes',
      [
        ['h1', ''],
        ['h1', ''],
      ],
      [],
    ],
  ])('%s', (_case, choices, conflicted) => {
    const value = Object.fromEntries(choices.map(([heatId, lane], i) => [ids[i], { heatId, lane }]));
    expect([...laneConflicts(event, value)].sort()).toEqual(conflicted.map((i) => ids[i]));
  });

  it('spreads 7 entries over 3 heats as 3, 2 and 2 in lanes from 1', () => {
    const spread = spreadAcrossHeats(event);
    const byHeat = (heatId: string) => ids.filter((id) => spread[id].heatId === heatId).map((id) => spread[id].lane);
    expect([byHeat('h1'), byHeat('h2'), byHeat('h3')]).toEqual([
      ['1', '2', '3'],
      ['1', '2'],
      ['1', '2'],
    ]);
  });

  it('numbers the lanes within each heat, keeping the heats, and sends every entry', () => {
    const value = {
      ...startListOf(event),
      [ids[0]]: { heatId: 'h2', lane: '9' },
      [ids[1]]: { heatId: 'h2', lane: '' },
    };
    const numbered = numberTheLanes(event, value);
    expect([numbered[ids[0]], numbered[ids[1]], numbered[ids[2]]]).toEqual([
      { heatId: 'h2', lane: '1' },
      { heatId: 'h2', lane: '2' },
      { heatId: '', lane: '1' },
    ]);
    expect(laneInputs(event, numbered).slice(0, 3)).toEqual([
      { entryId: ids[0], heatId: 'h2', lane: 1 },
      { entryId: ids[1], heatId: 'h2', lane: 2 },
      { entryId: ids[2], heatId: null, lane: 1 },
    ]);
  });

  it('reads an entry whose heat is gone as having none', () => {
    const gone = eventOf({ entries: [entryOf(runners[0], { heat: { id: 'old', name: 'Old' }, lane: 4 })] });
    expect(startListOf(gone)).toEqual({ [gone.entries[0].id]: { heatId: '', lane: '4' } });
  });
});

describe('results', () => {
  it.each([
    [3, 8],
    [10, 10],
  ])('with %i entries offers positions up to %i', (entries, last) => {
    expect(positionsOffered(entries).at(-1)).toBe(last);
  });

  it.each([
    ['1st with a house', 1, true, { medal: 'GOLD', points: 10 }],
    ['a tie for 1st: the same', 1, true, { medal: 'GOLD', points: 10 }],
    ['a guest 1st', 1, false, { medal: 'GOLD', points: 0 }],
    ['3rd', 3, true, { medal: 'BRONZE', points: 6 }],
    ['beyond the table', 4, true, { medal: null, points: 0 }],
  ])('previews %s', (_case, position, hasHouse, expected) => {
    expect(scorePreview(position, hasHouse, [10, 8, 6])).toEqual(expected);
  });

  it('sends only the entries with a position, a blank value as null', () => {
    const [a, b, c] = ['A', 'B', 'C'].map((n) => athlete(n, red));
    const event = eventOf({
      entries: [a, b, c].map((x) => entryOf(x)),
      results: [{ id: 'r', entryId: `entry-${a.id}`, position: 2, value: 12.5, pointsEarned: 8, medal: 'SILVER' }],
    });
    const value = { ...resultsOf(event), [`entry-${b.id}`]: { position: '1', value: '' } };
    expect(resultsOf(event)[`entry-${a.id}`]).toEqual({ position: '2', value: '12.5' });
    expect(resultInputs(event, value)).toEqual([
      { entryId: `entry-${a.id}`, position: 2, value: 12.5 },
      { entryId: `entry-${b.id}`, position: 1, value: null },
    ]);
    expect(placedCount(value)).toBe(2);
  });
});

describe('keeping unsaved edits under live refresh', () => {
  const start = { local: { a: '1' }, server: { a: '1' } };
  it('shows a refresh at once when nothing was edited', () => {
    const next = mergeServerValue(start, { a: '2' });
    expect(next).toEqual({ local: { a: '2' }, server: { a: '2' } });
    expect(hasEdits(next)).toBe(false);
  });

  it('keeps edits through a refresh, and counts them as changes against the new answer', () => {
    const next = mergeServerValue({ ...start, local: { a: '5' } }, { a: '2' });
    expect(next).toEqual({ local: { a: '5' }, server: { a: '2' } });
    expect(hasEdits(next)).toBe(true);
    expect(hasEdits(mergeServerValue(next, { a: '5' }))).toBe(false);
  });

  it('answers the same state for an answer that builds the same value', () => {
    expect(mergeServerValue(start, { a: '1' })).toBe(start);
  });

  it.each([
    // The server keeps a time typed 12.50 as 12.5: once saved that is no edit, so later refreshes show.
    ['its answer came first, in another form', { a: '12.50' }, { a: '12.5' }, { a: '12.5' }],
    ['its answer has not come yet', { a: '12.50' }, { a: '1' }, { a: '12.5' }],
    ['the value was edited again during the save', { a: '9' }, { a: '1' }, { a: '9' }],
  ])('after a save, when %s', (_, local, server, shown) => {
    const settled = mergeServerValue(afterSave({ local, server }, { a: '12.50' }), { a: '12.5' });
    expect(settled.local).toEqual(shown);
    expect(hasEdits(settled)).toBe(shown.a === '9');
  });
});

describe('the event form', () => {
  it.each([
    ['', 3],
    ['0', 3],
    ['x', 3],
    ['5', 5],
  ])('sends athletes per house %j as %i', (typed, sent) => {
    expect(eventInputOf({ ...eventFormOf(null), name: ' 100m ', maxParticipantsPerHouse: typed })).toMatchObject({
      name: '100m',
      gender: 'MALE',
      category: 'TRACK',
      maxParticipantsPerHouse: sent,
      scheduledTime: null,
    });
  });
});
