/**
 * What the role homes ask of the server: the school calendar's next days (events and exam papers,
 * soonest first) and the school's social feed. Any signed-in member of the school may read them;
 * nothing here writes.
 */
import { DAY_MS } from '@qen/contract';
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import type {
  QuerySocialPostFeedArgs,
  QueryUpcomingCalendarItemsArgs,
  UpcomingCalendarItem,
} from '../../graphql/generated/resolvers.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { isExamEvent, refOf, clockOf, dayOf, examTimetable, type TimetablePaper } from '../exams/index.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { live, liveRecord, localInstant, localMoment, schoolNow, schoolTimeZone } from '../../shared/schoolDay.js';
import type { AppliedChange, PushWatcher } from '../../sync/pushRules.js';
import { recordQuestionSetChange, teacherActivityLog, teacherActivityTypeDefs } from './teacherActivity.js';
import { postAnswer, postsOfSchool } from '../social/index.js';

const typeDefs = `
type UpcomingCalendarItem {
  id: ID!
  "EXAM for an exam paper; EVENT for any other calendar event."
  kind: String!
  title: String!
  "The instant it starts (ISO 8601, UTC); the calendar's clock times are the school's own."
  start: String!
  end: String
  allDay: Boolean!
  location: String
  importance: String
  eventType: String
  examId: ID
  examName: String
  subjects: [String!]!
  classes: [String!]!
}
type SocialFeedEvent { id: ID!, title: String, image: String }
type SocialFeedSchool { id: ID!, name: String }
type SocialFeedPost { id: ID!, title: String, coverImage: String, isBoosted: Boolean, school: SocialFeedSchool }
type SocialFeedItem { kind: String!, tier: String, event: SocialFeedEvent, post: SocialFeedPost }
type SocialPostFeed { items: [SocialFeedItem!]!, total: Int!, page: Int!, limit: Int! }
input SocialPostFeedInput {
  "The caller's own school; another school's is refused."
  school: ID
  tab: String
  page: Int
  limit: Int
}
extend type Query {
  "The school's events and exam papers from today through the next \`days\` days (14 when not given)."
  upcomingCalendarItems(school: ID, days: Int): [UpcomingCalendarItem!]!
  socialPostFeed(input: SocialPostFeedInput!): SocialPostFeed!
}
`;

const DEFAULT_DAYS = 14;
const MAX_DAYS = 366;
/** The feed answers a handful of items at a time. */
const MAX_FEED_ITEMS = 5;

type Data = Record<string, unknown>;

export type UpcomingItem = Required<Omit<UpcomingCalendarItem, '__typename'>> & { kind: 'EXAM' | 'EVENT' };

const text = (value: unknown) => (typeof value === 'string' && value.trim() ? value.trim() : null);
const addDays = (dateKey: string, days: number) =>
  new Date(Date.parse(`${dateKey}T00:00:00.000Z`) + days * DAY_MS).toISOString().slice(0, 10);

/** The caller's school; naming another one is refused rather than quietly answered for the caller's. */
function ownSchool(ctx: Context, named: unknown): Identity {
  const identity = requireIdentity(ctx);
  if (named != null && named !== '' && named !== identity.schoolId) {
    throw forbidden("You may read only your own school's calendar.");
  }
  return identity;
}

/**
 * The instant a day and a clock of the school's calendar stand for: events and exam papers are
 * written in the school's own time, so 14:00 is 14:00 where the school is, whatever zone reads it.
 */
const moment = (day: string, clock: string | null, zone: string) =>
  new Date(localInstant(day, clockMinutes(clock) ?? 0, zone)).toISOString();

/** The exam a paper's event belongs to, with that paper's subjects and classes from its timetable. */
function paperOf(
  storage: Storage,
  schoolId: string,
  event: Data,
  timetables: Map<string, { exam: StoredRecord; papers: TimetablePaper[] }>,
) {
  const ref = event.ref as { id?: unknown; model?: unknown } | null | undefined;
  if (ref?.model !== 'ExamType') return null;
  const type = liveRecord(storage, 'exam_types', schoolId, refId(ref.id));
  const exam = type ? liveRecord(storage, 'exams', schoolId, refOf(type.data, 'exam')) : null;
  if (!type || !exam) return null;
  let known = timetables.get(exam.id);
  if (!known) {
    known = { exam, papers: examTimetable(storage, schoolId, exam).days.flatMap((day) => day.papers) };
    timetables.set(exam.id, known);
  }
  const paper = known.papers.find((p) => p.id === type.id);
  return { exam, subjects: (paper?.subjects ?? []).map((s) => s.name).filter(Boolean), classes: paper?.classes ?? [] };
}

/**
 * The school's live events that start from `today` through `days` days on, or began earlier and
 * still run; exam papers as EXAM items with their exam. An exam's own window is left out when its
 * papers are listed. Soonest first.
 */
export function upcomingItems(storage: Storage, schoolId: string, today: string, days: number): UpcomingItem[] {
  const until = addDays(today, days);
  const zone = schoolTimeZone(storage, schoolId);
  const timetables = new Map<string, { exam: StoredRecord; papers: TimetablePaper[] }>();
  const items: UpcomingItem[] = [];
  const windows: Array<{ examId: string; item: UpcomingItem }> = [];
  for (const record of live(storage, 'events', schoolId)) {
    const event = record.data;
    const startDay = dayOf(event.startDate);
    if (!startDay) continue;
    const endDay = dayOf(event.endDate) ?? startDay;
    if (startDay >= until || endDay < today) continue;
    const startClock = event.isAllDay === true ? null : clockOf(event.startTime);
    const endClock = event.isAllDay === true ? null : clockOf(event.endTime);
    const paper = paperOf(storage, schoolId, event, timetables);
    const item: UpcomingItem = {
      id: record.id,
      kind: paper ? 'EXAM' : 'EVENT',
      title: text(event.title) ?? 'Event',
      start: moment(startDay, startClock, zone),
      end: endClock || dayOf(event.endDate) ? moment(endDay, endClock, zone) : null,
      allDay: startClock === null,
      location: text(event.location),
      importance: text(event.importance),
      eventType: text(event.type),
      examId: paper?.exam.id ?? null,
      examName: paper ? String(paper.exam.data.name ?? '') : null,
      subjects: paper?.subjects ?? [],
      classes: paper?.classes ?? [],
    };
    const ref = event.ref as { id?: unknown; model?: unknown } | null | undefined;
    if (ref?.model === 'Exam') windows.push({ examId: refId(ref.id) ?? '', item });
    else items.push(item);
  }
  const withPapers = new Set(items.map((item) => item.examId).filter(Boolean));
  items.push(...windows.filter((w) => !withPapers.has(w.examId)).map((w) => w.item));
  return items.sort((a, b) => a.start.localeCompare(b.start) || a.title.localeCompare(b.title));
}

function todayOf(ctx: Context, schoolId: string): string {
  return localMoment(schoolNow(ctx.services), schoolTimeZone(ctx.services.storage, schoolId)).dateKey;
}

function upcomingCalendarItems(_: unknown, args: QueryUpcomingCalendarItemsArgs, ctx: Context) {
  const { schoolId } = ownSchool(ctx, args.school);
  const days = args.days ?? DEFAULT_DAYS;
  if (!Number.isInteger(days) || days < 1 || days > MAX_DAYS) {
    throw badInput(`days must be a whole number from 1 to ${MAX_DAYS}.`);
  }
  return upcomingItems(ctx.services.storage, schoolId, todayOf(ctx, schoolId), days);
}

/**
 * What is happening at the school: its published social posts running today (boosted ones first),
 * then its own events from today on, soonest first, then its published posts still to come. Exam
 * papers are left out.
 */
function socialPostFeed(_: unknown, { input }: QuerySocialPostFeedArgs, ctx: Context) {
  const { schoolId } = ownSchool(ctx, input.school);
  const { storage } = ctx.services;
  const page = Math.max(1, Math.floor(input.page ?? 1));
  const limit = Math.min(MAX_FEED_ITEMS, Math.max(1, Math.floor(input.limit ?? MAX_FEED_ITEMS)));
  const today = todayOf(ctx, schoolId);
  const events = live(storage, 'events', schoolId)
    .filter(
      (record) =>
        !isExamEvent(record.data) && (dayOf(record.data.endDate) ?? dayOf(record.data.startDate) ?? '') >= today,
    )
    .sort((a, b) => String(a.data.startDate ?? '').localeCompare(String(b.data.startDate ?? '')))
    .map((record) => ({
      kind: 'INTERNAL_EVENT',
      tier: null,
      event: { id: record.id, title: text(record.data.title), image: text(record.data.image) },
      post: null,
    }));
  const now = schoolNow(ctx.services);
  const posts = postsOfSchool(storage, schoolId)
    .map((record) => postAnswer(storage, record, now, ctx.services.ownOrigin()))
    .filter((post) => post.status === 'LIVE' || post.status === 'UPCOMING')
    .sort((a, b) => Number(b.isBoosted) - Number(a.isBoosted) || a.startDate.localeCompare(b.startDate))
    .map((post) => ({
      status: post.status,
      item: {
        kind: 'SOCIAL_POST',
        tier: post.isBoosted ? 'BOOSTED' : null,
        event: null,
        post: {
          id: post.id,
          title: post.title,
          coverImage: post.coverImage,
          isBoosted: post.isBoosted,
          school: post.school,
        },
      },
    }));
  const all = [
    ...posts.filter((p) => p.status === 'LIVE').map((p) => p.item),
    ...events,
    ...posts.filter((p) => p.status === 'UPCOMING').map((p) => p.item),
  ];
  const items = all.slice((page - 1) * limit, page * limit);
  return { items, total: all.length, page, limit };
}

/** A teacher's question sets saved offline reach their trail when their computer's queue brings them. */
const followQuestionSetPushes: PushWatcher = (services: Services, change: AppliedChange) => {
  if (!change.after) return;
  recordQuestionSetChange(services.storage, change.identity.schoolId, {
    id: change.id,
    savedBy: change.identity.userId,
    before: change.before,
    after: change.after,
    at: new Date(schoolNow(services)).toISOString(),
  });
};

export function homesModule(): TypedFeatureModule {
  return {
    typeDefs: typeDefs + teacherActivityTypeDefs,
    typed: true,
    resolvers: { Query: { upcomingCalendarItems, socialPostFeed, teacherActivityLog } },
    pushWatchers: { questions: followQuestionSetPushes },
  };
}
