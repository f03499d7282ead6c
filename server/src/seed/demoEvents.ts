/**
 * The demo school's calendar and announcements: ten events over this school year's three terms and
 * two from last year, and four announcements (one about the PTA meeting, one asking parents to
 * confirm, with what the parents did with it), so the events and announcements screens open
 * populated. The exams' own calendar entries come with the exams.
 */
import { DAY_MS, utcDayKey } from '@qen/contract';
import { PARENT_DELIVERIES } from '../features/grades/parentSignals.js';
import { ANNOUNCEMENT_DELIVERY } from '../features/events/announcements.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoEventsPlace {
  schoolId: string;
  /** The year this school year starts in (its first term opens in September). */
  year: number;
  termIds: readonly string[];
  previousTermIds: readonly string[];
  parentIds: readonly string[];
  today: Date;
}

const ALL = ['STUDENT', 'TEACHER', 'ADMIN'];

interface DemoEvent {
  title: string;
  description: string;
  category: string;
  type: string;
  /** [year offset from the school year's start, month, day] */
  start: [number, number, number];
  days?: number;
  times?: [string, string | null];
  location?: string;
  importance?: string;
  audience?: string[];
  isRecurring?: boolean;
  /** 0–2 this year's term, 3–5 last year's. */
  term: number;
}

const EVENTS: readonly DemoEvent[] = [
  {
    title: 'Resumption and orientation',
    description: '<p>Welcome back. New students meet their form tutors and tour the school.</p>',
    category: 'ACADEMIC',
    type: 'OTHER',
    start: [0, 9, 8],
    times: ['08:00', '11:00'],
    location: 'Assembly ground',
    term: 0,
  },
  {
    title: 'PTA general meeting',
    description: '<p>Agenda:</p><ul><li>Fees for the new session</li><li>School bus routes</li></ul>',
    category: 'ADMINISTRATIVE',
    type: 'MEETING',
    start: [0, 10, 10],
    times: ['10:00', '12:00'],
    location: 'School Hall',
    importance: 'HIGH',
    audience: ['TEACHER', 'ADMIN'],
    term: 0,
  },
  {
    title: 'Mid-term break',
    description: 'School closes for the first term mid-term break.',
    category: 'ADMINISTRATIVE',
    type: 'BREAK',
    start: [0, 10, 26],
    days: 5,
    term: 0,
  },
  {
    title: 'Carol service',
    description: 'Lessons and carols by the school choir; parents are welcome.',
    category: 'EXTRACURRICULAR',
    type: 'ACTIVITY',
    start: [0, 12, 12],
    times: ['17:00', '19:00'],
    location: 'School chapel',
    term: 0,
  },
  {
    title: 'Mid-term break',
    description: 'School closes for the second term mid-term break.',
    category: 'ADMINISTRATIVE',
    type: 'BREAK',
    start: [1, 2, 16],
    days: 5,
    term: 1,
  },
  {
    title: 'Inter-house sports day',
    description: '<p>Heats in the morning, finals after lunch.</p><p>Wear your house colours &amp; bring water.</p>',
    category: 'EXTRACURRICULAR',
    type: 'ACTIVITY',
    start: [1, 2, 27],
    times: ['08:00', '15:00'],
    location: 'Main sports field',
    importance: 'HIGH',
    term: 1,
  },
  {
    title: 'JSS 2 excursion to Abuja',
    description: 'Three days at the National Museum, the Millennium Park and the National Assembly.',
    category: 'EXTRACURRICULAR',
    type: 'ACTIVITY',
    start: [1, 3, 11],
    days: 3,
    times: ['06:30', null],
    location: 'Abuja',
    audience: ['STUDENT', 'TEACHER'],
    term: 1,
  },
  {
    title: 'Staff development workshop',
    description: 'Assessment for learning: planning questions that show what a class understood.',
    category: 'ADMINISTRATIVE',
    type: 'MEETING',
    start: [1, 5, 9],
    times: ['09:00', '13:00'],
    location: 'ICT Centre',
    audience: ['TEACHER', 'ADMIN'],
    term: 2,
  },
  {
    title: 'Science and arts fair',
    description: 'Projects from every class, judged by visiting teachers.',
    category: 'ACADEMIC',
    type: 'ACTIVITY',
    start: [1, 6, 19],
    location: 'School Hall',
    term: 2,
  },
  {
    title: 'Graduation and prize-giving day',
    description: 'SS 3 graduates; the year’s prizes are presented.',
    category: 'ACADEMIC',
    type: 'OTHER',
    start: [1, 7, 17],
    times: ['10:00', '14:00'],
    location: 'School Hall',
    importance: 'CRITICAL',
    isRecurring: true,
    term: 2,
  },
  {
    title: 'Independence Day',
    description: 'Public holiday.',
    category: 'ADMINISTRATIVE',
    type: 'HOLIDAY',
    start: [-1, 10, 1],
    term: 3,
  },
  {
    title: 'Inter-house sports day',
    description: 'Last year’s sports day: Blue House took the trophy.',
    category: 'EXTRACURRICULAR',
    type: 'ACTIVITY',
    start: [0, 2, 26],
    times: ['08:00', '15:00'],
    location: 'Main sports field',
    term: 4,
  },
];

const SHORT_DAY = new Intl.DateTimeFormat('en-GB', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  timeZone: 'UTC',
});

/**
 * The event's first day. One that would run in the next few days moves a week on, so what other
 * demo records place near today (the home's "Coming up" and feed) stays as they set it.
 */
function startMs(event: DemoEvent, year: number, today: Date): number {
  const [offset, month, date] = event.start;
  const ms = Date.UTC(year + offset, month - 1, date);
  const todayMs = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate());
  const end = ms + ((event.days ?? 1) - 1) * DAY_MS;
  return end >= todayMs - DAY_MS && ms <= todayMs + 3 * DAY_MS ? ms + 7 * DAY_MS : ms;
}

/** "HH:MM" at the school's clock (West Africa, UTC+1) on the day, as ISO text. */
const at = (dayMs: number, time: string) => {
  const [h, m] = time.split(':').map(Number);
  return new Date(dayMs + (h - 1) * 3_600_000 + m * 60_000).toISOString();
};

/** Seeds the calendar and the announcements; answers the event ids in the order above. */
export function seedDemoEvents(storage: Storage, put: Put, place: DemoEventsPlace): string[] {
  const { schoolId, year, today } = place;
  const terms = [...place.termIds, ...place.previousTermIds];
  const author = { id: schoolId, model: 'School' };
  const eventIds = EVENTS.map((event) => {
    const first = startMs(event, year, today);
    const last = first + ((event.days ?? 1) - 1) * DAY_MS;
    const [startTime, endTime] = event.times ?? [null, null];
    return put('events', {
      title: event.title,
      description: event.description,
      category: event.category,
      type: event.type,
      startDate: `${utcDayKey(first)}T00:00:00.000Z`,
      endDate: `${utcDayKey(last)}T00:00:00.000Z`,
      startTime: startTime ? at(first, startTime) : null,
      endTime: endTime ? at(last, endTime) : null,
      location: event.location ?? null,
      color: null,
      importance: event.importance ?? 'NORMAL',
      image: null,
      isRecurring: event.isRecurring === true,
      audience: event.audience ?? ALL,
      termId: terms[event.term] ?? null,
      createdBy: author,
    });
  });

  const ago = (days: number) => new Date(today.getTime() - days * DAY_MS).toISOString();
  const announce = (data: Record<string, unknown>, daysAgo: number, delivery: Record<string, unknown> = {}) => {
    const id = put('announcements', {
      priority: 'MEDIUM',
      expiresAt: null,
      isActive: true,
      ...data,
      createdBy: author,
      createdAt: ago(daysAgo),
    });
    storage.saveDocument(ANNOUNCEMENT_DELIVERY, id, schoolId, {
      requiresAcknowledgement: false,
      acknowledgeBy: null,
      reminderDays: [],
      event: null,
      ...delivery,
    });
    return id;
  };
  const pta = storage.getRecord('events', eventIds[1])!.data;
  announce(
    {
      title: 'PTA general meeting',
      message: `When: ${SHORT_DAY.format(new Date(String(pta.startDate))).replace(',', '')} at 10:00\nWhere: School Hall\nAgenda:\nFees for the new session\nSchool bus routes`,
      priority: 'HIGH',
    },
    20,
    { event: eventIds[1] },
  );
  const fees = announce(
    {
      title: 'Fees for next term',
      message: 'Please confirm that you have seen the new fee schedule sent home with your child.',
      priority: 'URGENT',
    },
    6,
    { requiresAcknowledgement: true, acknowledgeBy: utcDayKey(today.getTime() + 14 * DAY_MS), reminderDays: [2, 5] },
  );
  announce(
    {
      title: 'Mid-term break',
      message: 'The school closes for mid-term break. Lessons resume on the Monday after.',
      expiresAt: `${utcDayKey(startMs(EVENTS[4], year, today) + 4 * DAY_MS)}T00:00:00.000Z`,
    },
    3,
  );
  announce(
    {
      title: '',
      message: 'The library is closed on Friday afternoon for stock-taking.',
      priority: 'LOW',
      isActive: false,
    },
    40,
  );

  // Half the parents opened the fees notice and one confirmed it.
  place.parentIds.forEach((parentId, i) => {
    if (i % 2 !== 0) return;
    put(
      PARENT_DELIVERIES,
      {
        kind: 'ANNOUNCEMENT',
        itemId: fees,
        parentId,
        emailBounced: false,
        openedAt: ago(5),
        acknowledgedAt: i === 0 ? ago(4) : null,
        remindersSent: i === 0 ? 0 : 1,
      },
      `ANNOUNCEMENT:${fees}:${parentId}`,
    );
  });
  return eventIds;
}
