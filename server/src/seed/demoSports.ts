/**
 * The demo school's interhouse sports: last school year's sports day, finished with its results, and
 * this year's, published and three weeks away with its programme. Each has eight events (sprints,
 * relays, long jump, shot put), forty athletes of the four houses and two guests of an invited
 * school, entries, heats and lanes; two teachers are the officials. The houses are the school's own four.
 * Last year's meet has two house awards with the community's votes.
 */
import { DAY_MS, houseKey } from '@qen/contract';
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

const midnight = (ms: number) => new Date(Math.floor(ms / DAY_MS) * DAY_MS).toISOString();

/** Athletes of each house in a meet: five boys and five girls. */
const PER_HOUSE_AND_GENDER = 5;
const INVITED = { name: "St. Mary's College", abbreviation: 'SMC' };
const GUESTS = [
  { firstName: 'Tunde', lastName: 'Bakare', gender: 'MALE' },
  { firstName: 'Ngozi', lastName: 'Eze', gender: 'FEMALE' },
] as const;

interface DemoEvent {
  name: string;
  category: string;
  gender: 'MALE' | 'FEMALE';
  division: string;
  resultUnit: string;
  /** How many of each house run; a relay enters one team (its lead runner) a house. */
  perHouse: number;
  /** Whether the event's runners are split into two heats. */
  heats: boolean;
  /** The invited school's guest of this gender runs too. */
  guest: boolean;
  /** The winning time or distance; the others trail (times) or fall short (distances) by `step`. */
  best: number;
  step: number;
}

const EVENTS: readonly DemoEvent[] = [
  {
    name: '100m',
    category: 'TRACK',
    gender: 'MALE',
    division: 'Junior',
    resultUnit: 'TIME',
    perHouse: 2,
    heats: true,
    guest: true,
    best: 12.41,
    step: 0.23,
  },
  {
    name: '100m',
    category: 'TRACK',
    gender: 'FEMALE',
    division: 'Junior',
    resultUnit: 'TIME',
    perHouse: 2,
    heats: true,
    guest: true,
    best: 13.9,
    step: 0.21,
  },
  {
    name: '200m',
    category: 'TRACK',
    gender: 'MALE',
    division: 'Senior',
    resultUnit: 'TIME',
    perHouse: 2,
    heats: false,
    guest: false,
    best: 24.8,
    step: 0.44,
  },
  {
    name: '200m',
    category: 'TRACK',
    gender: 'FEMALE',
    division: 'Senior',
    resultUnit: 'TIME',
    perHouse: 2,
    heats: false,
    guest: false,
    best: 28.15,
    step: 0.5,
  },
  {
    name: 'Long jump',
    category: 'FIELD',
    gender: 'FEMALE',
    division: 'Senior',
    resultUnit: 'DISTANCE',
    perHouse: 2,
    heats: false,
    guest: false,
    best: 4.62,
    step: -0.11,
  },
  {
    name: 'Shot put',
    category: 'FIELD',
    gender: 'MALE',
    division: 'Senior',
    resultUnit: 'DISTANCE',
    perHouse: 2,
    heats: false,
    guest: false,
    best: 11.35,
    step: -0.42,
  },
  {
    name: '4 x 100m relay',
    category: 'GRAND',
    gender: 'MALE',
    division: '',
    resultUnit: 'TIME',
    perHouse: 1,
    heats: false,
    guest: false,
    best: 49.6,
    step: 0.9,
  },
  {
    name: '4 x 100m relay',
    category: 'GRAND',
    gender: 'FEMALE',
    division: '',
    resultUnit: 'TIME',
    perHouse: 1,
    heats: false,
    guest: false,
    best: 54.2,
    step: 1.1,
  },
];

/** The order of finish of last year's events: entry indexes, so each house wins some and loses some. */
const FINISH_ORDERS: readonly number[][] = [
  [2, 8, 0, 5, 3, 7, 1, 4, 6],
  [4, 1, 6, 0, 8, 3, 7, 2, 5],
  [0, 3, 6, 1, 5, 2, 7, 4],
  [6, 1, 3, 4, 0, 7, 2, 5],
  [3, 4, 1, 6, 0, 2, 5, 7],
  [5, 0, 2, 7, 4, 1, 3, 6],
  [1, 0, 3, 2],
  [2, 3, 0, 1],
];

const PROGRAMME =
  '<h2>Order of the day</h2><ul><li><p>8:30 Arrival of athletes and march past</p></li>' +
  '<li><p>9:00 Opening prayer and the athletes\u2019 oath</p></li><li><p>9:15 Track events</p></li>' +
  '<li><p>11:30 Field events and novelty races</p></li><li><p>13:00 Relays, then the prize giving</p></li></ul>' +
  '<p>Parents are welcome. Please sit in your child\u2019s house stand.</p>';

/** Last year's house awards and the votes each house got, in the houses' name order. */
const AWARDS = [
  {
    name: 'Best Marching House',
    description: 'The smartest march past of the opening parade.',
    whoCanVote: 'SIGNED_IN',
    votes: [34, 21, 17, 9],
  },
  {
    name: 'Loudest Supporters',
    description: null,
    whoCanVote: 'ANYONE',
    votes: [12, 28, 15, 6],
  },
] as const;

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
  const genderOf = (student: Record<string, unknown>) => (student.sex === 'FEMALE' ? 'FEMALE' : 'MALE');

  /**
   * A meet's athletes: five boys and five girls of each house (different students each meet) and the
   * invited school's two guests, with bib numbers in the order they joined, as the server gives them.
   */
  const athletesOf = (meetId: string, skip: number) => {
    const byHouse = new Map<string, Record<'MALE' | 'FEMALE', string[]>>();
    let bib = 0;
    for (const houseId of houseIds) {
      const team = { MALE: [] as string[], FEMALE: [] as string[] };
      for (const gender of ['MALE', 'FEMALE'] as const) {
        const pool = students.filter((s) => houseOf(s.house) === houseId && genderOf(s) === gender);
        for (const student of pool.slice(skip, skip + PER_HOUSE_AND_GENDER)) {
          bib += 1;
          team[gender].push(
            put('sports_athletes', {
              meetId,
              studentId: student.id,
              firstName: student.firstName,
              lastName: student.lastName,
              gender,
              houseId,
              guestSchool: null,
              bibNumber: bib,
            }),
          );
        }
      }
      byHouse.set(houseId, team);
    }
    const guests = GUESTS.map((guest) => {
      bib += 1;
      return put('sports_athletes', {
        meetId,
        studentId: null,
        ...guest,
        houseId: null,
        guestSchool: INVITED.name,
        bibNumber: bib,
      });
    });
    return { byHouse, guests };
  };

  /** The meet's eight events with their entries, heats and lanes; answers each event's id and entries. */
  const eventsOf = (meetId: string, start: number, status: string, athletes: ReturnType<typeof athletesOf>) =>
    EVENTS.map((event, order) => {
      const eventId = put('sports_events', {
        meetId,
        name: event.name,
        category: event.category,
        gender: event.gender,
        division: event.division,
        resultUnit: event.resultUnit,
        status,
        order: order + 1,
        maxParticipantsPerHouse: event.perHouse,
        description: null,
        scheduledTime: new Date(start + (9 * 60 + order * 30) * 60_000).toISOString(),
      });
      // Each house's runners rotate through its squad, so most athletes have an event or two.
      const runners = houseIds.flatMap((houseId) => {
        const squad = athletes.byHouse.get(houseId)?.[event.gender] ?? [];
        return Array.from(
          { length: Math.min(event.perHouse, squad.length) },
          (_, i) => squad[(order + i) % squad.length],
        );
      });
      if (event.guest) runners.push(athletes.guests[event.gender === 'MALE' ? 0 : 1]);
      const heatIds = event.heats
        ? ['Heat 1', 'Heat 2'].map((name, i) =>
            put('sports_heats', {
              meetId,
              eventId,
              name,
              order: i + 1,
              status: status === 'COMPLETED' ? 'COMPLETED' : 'UPCOMING',
            }),
          )
        : [];
      const lanes = new Map<string, number>();
      const entries = runners.map((athleteId, i) => {
        const heatId = heatIds.length ? heatIds[i % heatIds.length] : null;
        const lane = (lanes.get(heatId ?? '') ?? 0) + 1;
        lanes.set(heatId ?? '', lane);
        const isField = event.category === 'FIELD';
        return {
          athleteId,
          entryId: put('sports_entries', { meetId, eventId, athleteId, heatId, lane: isField ? null : lane }),
        };
      });
      return { eventId, event, entries };
    });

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
    invitedSchools: [INVITED],
    houseIds,
    linkedPostId: null,
  });
  // Last year's meet is over: every entry of every event has its place, time or distance.
  eventsOf(lastYear, lastYearStart, 'COMPLETED', athletesOf(lastYear, 0)).forEach(({ eventId, event, entries }, i) => {
    const order = FINISH_ORDERS[i].filter((index) => index < entries.length);
    order.forEach((index, place) => {
      const { athleteId, entryId } = entries[index];
      const value = Math.round((event.best + place * event.step) * 100) / 100;
      put('sports_results', { meetId: lastYear, eventId, entryId, athleteId, position: place + 1, value });
    });
  });

  // Last year's house awards, voted on by the community and closed once the day was over.
  AWARDS.forEach((award, order) => {
    const categoryId = put('sports_vote_categories', {
      meetId: lastYear,
      name: award.name,
      description: award.description,
      whoCanVote: award.whoCanVote,
      isOpen: false,
      order: order + 1,
    });
    award.votes.forEach((count, h) => {
      for (let n = 0; n < count; n += 1) {
        put('sports_votes', {
          meetId: lastYear,
          categoryId,
          houseId: houseIds[h],
          voterId: award.whoCanVote === 'SIGNED_IN' ? `demo-voter-${order}-${h}-${n}` : null,
        });
      }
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
    invitedSchools: [INVITED],
    houseIds,
    linkedPostId: null,
  });
  eventsOf(thisYear, thisYearStart, 'UPCOMING', athletesOf(thisYear, PER_HOUSE_AND_GENDER));

  for (const staffId of place.officialIds) put('sports_officials', { staffId, enabled: true }, staffId);
  return [lastYear, thisYear];
}
