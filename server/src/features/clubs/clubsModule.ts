import type { Context, Identity } from '../../graphql/context.js';
import { badInput, checkedChanges } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { clubActivityResolvers, clubActivityTypeDefs } from './activities.js';
import {
  CLUB_FORM_FIELDS,
  CLUB_SERVER_FIELDS,
  checkedAmount,
  clubAnswer,
  clubValues,
  entriesOf,
  liveOf,
  ownLive,
  ownSchool,
  rosterFields,
  termNow,
  text,
  type ClubInput,
  type MembershipEntry,
} from './clubRecords.js';
import { duesAmountOf, PAYMENT_METHODS } from './dues.js';

const typeDefs = `
input ClubOfficerInput { role: String, student: ID }
input CreateClubInput {
  name: String!, description: String, category: String, staffInCharge: ID, isActive: Boolean, maxMembers: Int,
  duesAmount: Float, duesFrequency: String, leadershipTeam: [ClubOfficerInput!], school: ID
}
input UpdateClubInput {
  id: ID!, name: String!, description: String, category: String, staffInCharge: ID, isActive: Boolean, maxMembers: Int,
  duesAmount: Float, duesFrequency: String, leadershipTeam: [ClubOfficerInput!]
}
"Who the page says acted; the server records the signed-in user instead."
input ClubActorInput { id: ID, model: String }
input DecideMembershipInput { club: ID!, student: ID!, decision: String!, decidedBy: ClubActorInput }
input AddClubMemberInput { club: ID!, student: ID! }
input RemoveClubMemberInput { club: ID!, student: ID! }
input RecordDuesPaymentInput {
  club: ID!, student: ID!, recordedBy: ClubActorInput, amountPaid: Float!, method: String, notes: String
}
input WaiveDuesInput { club: ID!, student: ID!, recordedBy: ClubActorInput, notes: String }
type ClubDeleteResult { success: Boolean!, message: String, id: ID }
extend type Mutation {
  createClub(input: CreateClubInput!): Club!
  updateClub(input: UpdateClubInput!): Club!
  "Removes the club with its roster and dues; its activities stay on the calendar, unlinked."
  deleteClub(id: ID!): ClubDeleteResult!
  decideMembership(input: DecideMembershipInput!): Club!
  addClubMember(input: AddClubMemberInput!): Club!
  removeClubMember(input: RemoveClubMemberInput!): Club!
  "A payment toward the member's dues of the current term."
  recordDuesPayment(input: RecordDuesPaymentInput!): Club!
  waiveDues(input: WaiveDuesInput!): Club!
}
`;

// No staff key opens the clubs: the administrator alone passes.
const administrator = (ctx: Context) => requirePermission(ctx, []);

/** The actor a decision or payment records: always the token's holder, whatever the page named. */
const actorOf = (identity: Identity) => ({
  id: identity.userId,
  model: identity.role === 'admin' ? 'School' : identity.role === 'teacher' ? 'Teacher' : 'NonTeachingStaff',
});

/** Saves the club with its roster worked out again, and answers it whole. */
function saveClub(
  ctx: Context,
  schoolId: string,
  data: Record<string, unknown>,
  entries: readonly MembershipEntry[],
  id?: string,
) {
  const { storage } = ctx.services;
  const saved = saveDocument(ctx.services, {
    collection: 'clubs',
    schoolId,
    id,
    data: { ...data, ...rosterFields(storage, schoolId, data, entries) },
  });
  return clubAnswer(storage, saved);
}

function createClub(_: unknown, { input }: { input: ClubInput }, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const { schoolId } = identity;
  const values = checkedChanges((i) => clubValues(ctx.services.storage, schoolId, i, null), { ...input });
  return saveClub(ctx, schoolId, { ...values, school: schoolId, leader: null, activities: [] }, []);
}

function updateClub(_: unknown, { input }: { input: ClubInput & { id: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage } = ctx.services;
  const stored = ownLive(storage, 'clubs', schoolId, input.id, 'Club');
  const values = checkedChanges((i) => clubValues(storage, schoolId, i, stored), { ...input });
  return saveClub(ctx, schoolId, { ...stored.data, ...values }, entriesOf(stored.data), stored.id);
}

/** Leaves a deleted club's activities on the calendar as the school's own events, unlinked from it. */
function unlinkActivities(services: Context['services'], schoolId: string, clubId: string): void {
  const linked = services.storage.listLive({
    collection: 'events',
    schoolId,
    where: [{ paths: ['$.clubId'], value: clubId }],
    offset: 0,
    limit: 10_000,
  }).items;
  for (const event of linked) {
    saveDocument(services, { collection: 'events', schoolId, id: event.id, data: { ...event.data, clubId: null } });
  }
}

function deleteClub(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const club = ownLive(storage, 'clubs', schoolId, id, 'Club');
    markDeleted(storage, club);
    unlinkActivities(ctx.services, schoolId, club.id);
  });
  bus.publish({ schoolId, collections: ['clubs'] });
  return { success: true, message: 'Club removed', id };
}

interface RosterInput {
  club: string;
  student: string;
}

/** The club and its entries for a roster change, with the student checked to be of the school. */
function rosterOf(ctx: Context, identity: Identity, input: RosterInput) {
  const { storage } = ctx.services;
  const club = ownLive(storage, 'clubs', identity.schoolId, input.club, 'Club');
  if (!liveOf(storage, 'students', identity.schoolId, input.student))
    throw badInput('That student is not in your school.');
  const entries = entriesOf(club.data);
  const entry = entries.find((e) => refId(e.student) === input.student) ?? null;
  return { club, entries, entry };
}

/** Refuses one more active member beyond the club's limit. */
function checkRoom(club: StoredRecord, entries: readonly MembershipEntry[]): void {
  const limit = typeof club.data.maxMembers === 'number' ? club.data.maxMembers : null;
  const active = entries.filter((e) => e.status === 'ACTIVE').length;
  if (limit !== null && active >= limit) throw badInput(`The club is full: it takes at most ${limit} members.`);
}

const replaced = (entries: readonly MembershipEntry[], entry: MembershipEntry) =>
  entries.some((e) => e.id === entry.id) ? entries.map((e) => (e.id === entry.id ? entry : e)) : [...entries, entry];

function decideMembership(_: unknown, { input }: { input: RosterInput & { decision: string } }, ctx: Context) {
  const identity = administrator(ctx);
  if (input.decision !== 'ACTIVE' && input.decision !== 'REJECTED') throw badInput('A decision is ACTIVE or REJECTED.');
  return ctx.services.storage.transaction(() => {
    const { club, entries, entry } = rosterOf(ctx, identity, input);
    if (!entry || entry.status !== 'PENDING') throw badInput('There is no pending request from this student.');
    if (input.decision === 'ACTIVE') checkRoom(club, entries);
    const decided = {
      ...entry,
      status: input.decision,
      decidedDate: new Date().toISOString(),
      decidedBy: actorOf(identity),
    };
    return saveClub(ctx, identity.schoolId, club.data, replaced(entries, decided), club.id);
  });
}

function addClubMember(_: unknown, { input }: { input: RosterInput }, ctx: Context) {
  const identity = administrator(ctx);
  return ctx.services.storage.transaction(() => {
    const { club, entries, entry } = rosterOf(ctx, identity, input);
    if (entry?.status === 'ACTIVE') throw badInput('That student is already a member of this club.');
    checkRoom(club, entries);
    const now = new Date().toISOString();
    // A pending requester is taken in; a former member comes back with their dues history.
    const added: MembershipEntry = {
      id: entry?.id ?? newId(),
      student: { id: input.student },
      status: 'ACTIVE',
      requestedDate: entry?.requestedDate ?? now,
      decidedDate: now,
      decidedBy: actorOf(identity),
      duesByTerm: entry?.duesByTerm ?? [],
      currentTermDues: null,
    };
    return saveClub(ctx, identity.schoolId, club.data, replaced(entries, added), club.id);
  });
}

function removeClubMember(_: unknown, { input }: { input: RosterInput }, ctx: Context) {
  const identity = administrator(ctx);
  return ctx.services.storage.transaction(() => {
    const { club, entries, entry } = rosterOf(ctx, identity, input);
    if (entry?.status !== 'ACTIVE') throw badInput('That student is not a member of this club.');
    // The entry stays, marked REMOVED, so the dues already paid keep their record.
    const removed = {
      ...entry,
      status: 'REMOVED',
      decidedDate: new Date().toISOString(),
      decidedBy: actorOf(identity),
    };
    const leader = refId(club.data.leader) === input.student ? null : club.data.leader;
    return saveClub(ctx, identity.schoolId, { ...club.data, leader }, replaced(entries, removed), club.id);
  });
}

/** An active member's entry with the current term's dues, for a payment or waiver. */
function duesEntryOf(ctx: Context, identity: Identity, input: RosterInput) {
  const { storage } = ctx.services;
  const { club, entries, entry } = rosterOf(ctx, identity, input);
  if (entry?.status !== 'ACTIVE') throw badInput('That student is not a member of this club.');
  if (duesAmountOf(club.data) === null) throw badInput('This club has no dues set.');
  if (!termNow(storage, identity.schoolId)) throw badInput('The school has no current term to record dues for.');
  const fresh = rosterFields(storage, identity.schoolId, club.data, [entry]).membership[0];
  const dues = fresh.currentTermDues!;
  return { club, entries, entry: fresh, dues };
}

function recordDuesPayment(
  _: unknown,
  { input }: { input: RosterInput & { amountPaid: number; method?: string | null; notes?: string | null } },
  ctx: Context,
) {
  const identity = administrator(ctx);
  const amount = checkedAmount(input.amountPaid, 'The amount paid');
  if (amount <= 0) throw badInput('The amount paid must be more than 0.');
  const method = text(input.method) || 'CASH';
  if (!PAYMENT_METHODS.includes(method)) throw badInput('The method is CASH, BANK_TRANSFER or OTHER.');
  return ctx.services.storage.transaction(() => {
    const { club, entries, entry, dues } = duesEntryOf(ctx, identity, input);
    if (dues.status === 'WAIVED') throw badInput("This member's dues for the term are waived.");
    const owed = Math.max(0, dues.amountDue - dues.amountPaid);
    if (amount > owed) throw badInput(`The payment is more than the ${owed} still owed this term.`);
    const paid = {
      ...dues,
      amountPaid: dues.amountPaid + amount,
      paidDate: new Date().toISOString(),
      method,
      recordedBy: actorOf(identity),
      notes: text(input.notes) || null,
    };
    const updated = { ...entry, duesByTerm: entry.duesByTerm.map((d) => (d.term.id === dues.term.id ? paid : d)) };
    return saveClub(ctx, identity.schoolId, club.data, replaced(entries, updated), club.id);
  });
}

function waiveDues(_: unknown, { input }: { input: RosterInput & { notes?: string | null } }, ctx: Context) {
  const identity = administrator(ctx);
  return ctx.services.storage.transaction(() => {
    const { club, entries, entry, dues } = duesEntryOf(ctx, identity, input);
    const waived = {
      ...dues,
      status: 'WAIVED' as const,
      recordedBy: actorOf(identity),
      notes: text(input.notes) || null,
    };
    const updated = { ...entry, duesByTerm: entry.duesByTerm.map((d) => (d.term.id === dues.term.id ? waived : d)) };
    return saveClub(ctx, identity.schoolId, club.data, replaced(entries, updated), club.id);
  });
}

/**
 * Why a pushed club may not be stored, or null. The form fields get the mutations' checks; the
 * roster, dues and activities pushed with them are replaced by the server's own, so an offline
 * edit made on an old copy cannot undo a payment recorded online meanwhile.
 */
function clubPushProblem({
  identity,
  operation,
  data,
  stored,
  record,
  storage,
}: Parameters<NonNullable<PushRule['validate']>>[0]): string | null {
  if (identity.role !== 'admin') return 'Only the administrator changes the clubs.';
  if (operation === 'delete') return null;
  let values: Record<string, unknown>;
  try {
    values = clubValues(storage, identity.schoolId, { ...(stored?.data ?? {}), ...data } as ClubInput, stored);
  } catch (error) {
    if (error instanceof RangeError) return error.message;
    throw error;
  }
  Object.assign(record, values);
  for (const field of CLUB_SERVER_FIELDS) record[field] = stored?.data[field] ?? null;
  record.activities = stored?.data.activities ?? [];
  Object.assign(record, rosterFields(storage, identity.schoolId, record, entriesOf(stored?.data ?? {})));
  return null;
}

const clubPushRule: PushRule = {
  fields: {
    // The roster fields are accepted only to be replaced by the server's copy (see the validation).
    admin: { writable: [...CLUB_FORM_FIELDS, ...CLUB_SERVER_FIELDS, 'school'] },
    teacher: { writable: [] },
    'non-teaching-staff': { writable: [] },
  },
  validate: clubPushProblem,
};

/** The school's clubs: the club records, their rosters and dues, and their activities on the calendar. */
export function clubsModule(): FeatureModule {
  return {
    typeDefs: [typeDefs, clubActivityTypeDefs].join('\n'),
    resolvers: {
      Mutation: {
        createClub,
        updateClub,
        deleteClub,
        decideMembership,
        addClubMember,
        removeClubMember,
        recordDuesPayment,
        waiveDues,
        ...clubActivityResolvers,
      },
    },
    pushRules: { clubs: clubPushRule },
    // A club deleted offline and pushed leaves its activities on the calendar too.
    pushWatchers: {
      clubs: (services, change) => {
        if (change.operation === 'delete') unlinkActivities(services, change.identity.schoolId, change.id);
      },
    },
  };
}
