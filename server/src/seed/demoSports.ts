/**
 * The demo school's interhouse sports: last school year's sports day, finished with its results, and
 * this year's, published and three weeks away with its programme, events and first athletes; two
 * teachers are its officials. The houses are the school's own four.
 */
import { houseKey } from '@qen/contract';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoSportsPlace {
  schoolId: string;
  /** Current students, whose names, sex and house the athletes take. */
  studentIds: readonly string[];
  /** The two teachers made officials. */
  officialIds: readonly string[];
  /** A day of last school year's second term, YYYY-MM-DD. */
  lastYearDay: string;
  today: Date;
}

const DAY_MS = 86_400_000;
const midnight = (ms: number) => new Date(Math.floor(ms / DAY_MS) * DAY_MS).toISOString();

/** [name, category, gender, division, unit, results of the finished meet: house order and values] */
type DemoEvent = [string, string, string, string, string, Array<[number, number]>];

const EVENTS: readonly DemoEvent[] = [
  [
    '100m',
    'TRACK',
    'MALE',
    'Junior',
    'TIME',
    [
      [1, 12.41],
      [0, 12.88],
      [2, 13.02],
      [3, 13.5],
    ],
  ],
  [
    '100m',
    'TRACK',
    'FEMALE',
    'Junior',
    'TIME',
    [
      [2, 13.9],
      [1, 14.12],
      [3, 14.6],
      [0, 15.01],
    ],
  ],
  [
    '400m',
    'TRACK',
    'MALE',
    'Senior',
    'TIME',
    [
      [0, 58.7],
      [1, 61.25],
      [3, 63.4],
      [2, 65.3],
    ],
  ],
  [
    'Long jump',
    'FIELD',
    'FEMALE',
    'Senior',
    'DISTANCE',
    [
      [3, 4.62],
      [2, 4.4],
      [1, 4.15],
      [0, 3.98],
    ],
  ],
  [
    'Sack race',
    'NOVELTY',
    'MIXED',
    '',
    'TIME',
    [
      [1, 21.3],
      [2, 22.05],
      [0, 23.4],
      [3, 24.8],
    ],
  ],
  [
    '4 x 100m relay',
    'GRAND',
    'OPEN',
    '',
    'TIME',
    [
      [1, 52.8],
      [0, 53.6],
      [2, 54.9],
      [3, 56.2],
    ],
  ],
];

const PROGRAMME =
  '<h2>Order of the day</h2><ul><li><p>8:30 Arrival of athletes and march past</p></li>' +
  '<li><p>9:00 Opening prayer and the athletes\u2019 oath</p></li><li><p>9:15 Track events</p></li>' +
  '<li><p>11:30 Field events and novelty races</p></li><li><p>13:00 Relays, then the prize giving</p></li></ul>' +
  '<p>Parents are welcome. Please sit in your child\u2019s house stand.</p>';

export function seedDemoSports(storage: Storage, put: Put, place: DemoSportsPlace): string[] {
  const houses = storage
    .listLive({ collection: 'school_houses', schoolId: place.schoolId, where: [], offset: 0, limit: 20 })
    .items.sort((a, b) => String(a.data.name).localeCompare(String(b.data.name)));
  const houseIds = houses.map((h) => h.id);
  const houseOf = (name: unknown) => houses.find((h) => houseKey(h.data.name) === houseKey(name))?.id ?? null;
  const students = place.studentIds
    .map((id) => storage.getRecord('students', id))
    .filter((s) => s && !s.deleted && s.data.isActive !== false)
    .map((s): Record<string, unknown> & { id: string } => ({ ...s!.data, id: s!.id }));

  /** One athlete per house for an event, each a different student of that house. */
  let bib = 0;
  let taken = 0;
  const athleteOf = (meetId: string, houseId: string) => {
    const pool = students.filter((s) => houseOf(s.house) === houseId);
    const student = pool[taken++ % pool.length];
    bib += 1;
    return put('sports_athletes', {
      meetId,
      studentId: student.id,
      firstName: student.firstName,
      lastName: student.lastName,
      gender: student.sex === 'FEMALE' ? 'FEMALE' : 'MALE',
      houseId,
      bibNumber: 100 + bib,
    });
  };

  const lastYearStart = Date.parse(`${place.lastYearDay}T00:00:00Z`) + 35 * DAY_MS;
  const lastYear = put('sports_meets', {
    name: `Inter-House Sports ${new Date(lastYearStart).getUTCFullYear()}`,
    description: 'Our annual sports day at the school field.',
    status: 'COMPLETED',
    isPublished: true,
    isPublic: true,
    startDate: midnight(lastYearStart),
    endDate: null,
    venue: 'School field',
    coverImage: null,
    programme: PROGRAMME,
    pointsTable: [10, 8, 6, 4, 2, 1],
    countsTowardHouseCup: true,
    invitedSchools: [],
    houseIds,
    linkedPostId: null,
  });
  EVENTS.forEach(([name, category, gender, division, resultUnit, placings], order) => {
    const eventId = put('sports_events', {
      meetId: lastYear,
      name,
      category,
      gender,
      division,
      resultUnit,
      status: 'COMPLETED',
      order: order + 1,
      scheduledTime: new Date(lastYearStart + (9 * 60 + order * 40) * 60_000).toISOString(),
    });
    placings.forEach(([houseIndex, value], position) => {
      const athleteId = athleteOf(lastYear, houseIds[houseIndex]);
      const entryId = put('sports_entries', { meetId: lastYear, eventId, athleteId, lane: position + 1 });
      put('sports_results', { meetId: lastYear, eventId, entryId, athleteId, position: position + 1, value });
    });
  });

  const thisYearStart = place.today.getTime() + 21 * DAY_MS;
  const thisYear = put('sports_meets', {
    name: `Inter-House Sports ${new Date(thisYearStart).getUTCFullYear()}`,
    description: 'Four houses, one field: come and cheer.',
    status: 'UPCOMING',
    isPublished: true,
    isPublic: false,
    startDate: midnight(thisYearStart),
    endDate: null,
    venue: 'School field',
    coverImage: null,
    programme: PROGRAMME,
    pointsTable: [7, 5, 4, 3, 2, 1],
    countsTowardHouseCup: true,
    invitedSchools: [],
    houseIds,
    linkedPostId: null,
  });
  EVENTS.slice(0, 4).forEach(([name, category, gender, division, resultUnit], order) => {
    const eventId = put('sports_events', {
      meetId: thisYear,
      name,
      category,
      gender,
      division,
      resultUnit,
      status: 'UPCOMING',
      order: order + 1,
      scheduledTime: new Date(thisYearStart + (9 * 60 + order * 40) * 60_000).toISOString(),
    });
    // The first event already has its runners, one from each house.
    if (order === 0) {
      houseIds.forEach((houseId, lane) => {
        put('sports_entries', { meetId: thisYear, eventId, athleteId: athleteOf(thisYear, houseId), lane: lane + 1 });
      });
    }
  });

  for (const staffId of place.officialIds) put('sports_officials', { staffId, enabled: true }, staffId);
  return [lastYear, thisYear];
}
