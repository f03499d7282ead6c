/**
 * Filling a meet: its events, its athletes (the school's students, and guests from invited schools
 * or anyone without a student record) and who is entered in which event. Officials and the
 * administrator make these changes; deleting an event is the administrator's. Bib numbers are
 * given here in the order athletes join the meet; every change is announced to the meet's followers.
 */
import { ATHLETES_PER_HOUSE_DEFAULT, STUDENT_SEARCH_MIN } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { badInput, checkedChanges, notFound } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { sectionLabels } from '../attendance/index.js';
import { houseNamedBy, SCHOOL_HOUSES } from '../grades/index.js';
import { refId } from '../../sync/projection.js';
import { live } from '../../shared/schoolDay.js';
import { announceMeetChange } from './sportsFeed.js';
import {
  athleteGender,
  eventChanges,
  guestFields,
  type SportsAthleteInput,
  type SportsEventInput,
} from './sportsEventInput.js';
import { eventAnswerOf, eventPartsOf, operatorMeet, operatorPart, removeAll } from './sportsParts.js';
import {
  houseAnswer,
  houseOfSchool,
  meetHouseIds,
  partsOf,
  SPORTS_ATHLETES,
  SPORTS_ENTRIES,
  SPORTS_EVENTS,
  SPORTS_HEATS,
  SPORTS_RESULTS,
} from './sportsRecords.js';

export const sportsEventTypeDefs = `
input SportsEventInput {
  name: String, category: String, gender: String, division: String, resultUnit: String, status: String,
  scheduledTime: String, maxParticipantsPerHouse: Int, description: String
}
"A student of the school (studentId and houseId), or anyone else (names, and a house or an invited school)."
input SportsAthleteInput {
  studentId: ID, firstName: String, lastName: String, gender: String, houseId: ID, guestSchool: String
}
type SportsStudentOption {
  id: ID!, studentId: String, firstName: String!, lastName: String!, gender: String, classLabel: String,
  alreadyAdded: Boolean!, house: SchoolHouse
}
extend type Query {
  "The school's current students whose name or student ID holds the search (at least 2 letters)."
  sportsStudentOptions(meetId: ID!, search: String!): [SportsStudentOption!]!
}
extend type Mutation {
  createSportsEvent(meetId: ID!, input: SportsEventInput!): SportsEvent!
  updateSportsEvent(id: ID!, input: SportsEventInput!): SportsEvent!
  "Removes the event with its heats, entries and results."
  deleteSportsEvent(id: ID!): Boolean!
  addSportsAthlete(meetId: ID!, input: SportsAthleteInput!): SportsAthlete!
  "Removes the athlete with every entry and result of theirs."
  removeSportsAthlete(id: ID!): Boolean!
  addSportsEntry(eventId: ID!, athleteId: ID!): SportsEntry!
  "Removes the entry with its result."
  removeSportsEntry(id: ID!): SportsEntry!
}
`;

export const EVENT_MISSING = 'That event is no longer in this meet.';
const ATHLETE_MISSING = 'That athlete is no longer in this meet.';
const ENTRY_MISSING = 'That entry is no longer in this event.';
const SEARCH_LIMIT = 20;

const text = (value: unknown) => (typeof value === 'string' ? value : '');

function createSportsEvent(_: unknown, args: { meetId: string; input: SportsEventInput }, ctx: Context) {
  const { identity, meet } = operatorMeet(ctx, args.meetId);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => eventChanges(input as SportsEventInput, true), { ...args.input });
  const id = storage.transaction(() => {
    const last = Math.max(0, ...partsOf(storage, SPORTS_EVENTS, meet).map((e) => Number(e.data.order) || 0));
    return storage.saveDocument(SPORTS_EVENTS, newId(), meet.schoolId!, { ...fields, meetId: meet.id, order: last + 1 })
      .id;
  });
  announceMeetChange(storage, meet.id, 'EVENT', id);
  return eventAnswerOf(storage, meet, id, identity.userId);
}

function updateSportsEvent(_: unknown, args: { id: string; input: SportsEventInput }, ctx: Context) {
  const { identity, meet, record } = operatorPart(ctx, SPORTS_EVENTS, args.id, EVENT_MISSING);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => eventChanges(input as SportsEventInput, false), { ...args.input });
  storage.saveDocument(SPORTS_EVENTS, record.id, record.schoolId!, { ...record.data, ...fields });
  announceMeetChange(storage, meet.id, 'EVENT', record.id);
  return eventAnswerOf(storage, meet, record.id, identity.userId);
}

function deleteSportsEvent(_: unknown, args: { id: string }, ctx: Context) {
  const { meet, record } = operatorPart(ctx, SPORTS_EVENTS, args.id, EVENT_MISSING, true);
  const { storage } = ctx.services;
  storage.transaction(() =>
    removeAll(storage, [
      record,
      ...[SPORTS_HEATS, SPORTS_ENTRIES, SPORTS_RESULTS].flatMap((c) => eventPartsOf(storage, c, meet, record.id)),
    ]),
  );
  announceMeetChange(storage, meet.id, 'EVENT_DELETED', record.id);
  return true;
}

/** The school's house a student belongs to (their record names it by id or by name), or null. */
function houseOfStudent(storage: Storage, schoolId: string, student: StoredRecord): StoredRecord | null {
  const named = student.data.house ?? student.data.houseId;
  return houseNamedBy(live(storage, SCHOOL_HOUSES, schoolId), named) ?? null;
}

const genderOfStudent = (student: StoredRecord) => {
  const sex = text(student.data.sex ?? student.data.gender).toUpperCase();
  return sex === 'MALE' || sex === 'FEMALE' ? sex : null;
};

function sportsStudentOptions(_: unknown, args: { meetId: string; search: string }, ctx: Context) {
  const { identity, meet } = operatorMeet(ctx, args.meetId);
  const { storage } = ctx.services;
  const search = args.search.trim().toLowerCase();
  if (search.length < STUDENT_SEARCH_MIN) return [];
  const added = new Set(partsOf(storage, SPORTS_ATHLETES, meet).map((a) => a.data.studentId));
  const labels = sectionLabels(storage, identity.schoolId);
  return live(storage, 'students', identity.schoolId)
    .filter((s) => s.data.isActive !== false)
    .filter((s) => {
      const name = `${text(s.data.firstName)} ${text(s.data.lastName)}`.toLowerCase();
      const reversed = `${text(s.data.lastName)} ${text(s.data.firstName)}`.toLowerCase();
      return (
        name.includes(search) || reversed.includes(search) || text(s.data.studentId).toLowerCase().includes(search)
      );
    })
    .sort((a, b) =>
      `${text(a.data.firstName)} ${text(a.data.lastName)}`.localeCompare(
        `${text(b.data.firstName)} ${text(b.data.lastName)}`,
      ),
    )
    .slice(0, SEARCH_LIMIT)
    .map((student) => {
      const house = houseOfStudent(storage, identity.schoolId, student);
      const section = refId(student.data.classId) ?? refId(student.data.class);
      return {
        id: student.id,
        studentId: text(student.data.studentId) || null,
        firstName: text(student.data.firstName),
        lastName: text(student.data.lastName),
        gender: genderOfStudent(student),
        classLabel: section ? (labels.get(section) ?? null) : null,
        alreadyAdded: added.has(student.id),
        house: house ? houseAnswer(house) : null,
      };
    });
}

/** The fields of a new athlete who is one of the school's students; refuses one already in the meet. */
function studentAthlete(ctx: Context, meet: StoredRecord, input: SportsAthleteInput, houseId: string | null) {
  const { storage } = ctx.services;
  const student = storage.getRecord('students', String(input.studentId));
  if (!student || student.deleted || student.schoolId !== meet.schoolId || student.data.isActive === false) {
    throw notFound('No current student of your school has that id.');
  }
  const name = `${text(student.data.firstName)} ${text(student.data.lastName)}`.trim();
  if (partsOf(storage, SPORTS_ATHLETES, meet).some((a) => a.data.studentId === student.id)) {
    throw badInput(`${name} is already in this meet.`);
  }
  if (!houseId) throw badInput('Choose the house this student competes for.');
  const gender = checkedChanges(() => athleteGender(input.gender ?? genderOfStudent(student)), {});
  return {
    studentId: student.id,
    firstName: text(student.data.firstName),
    lastName: text(student.data.lastName),
    gender,
    guestSchool: null,
  };
}

function addSportsAthlete(_: unknown, args: { meetId: string; input: SportsAthleteInput }, ctx: Context) {
  const { identity, meet } = operatorMeet(ctx, args.meetId);
  const { storage } = ctx.services;
  const input = args.input;
  const houseId = input.houseId || null;
  if (houseId && !meetHouseIds(meet).includes(houseId)) throw badInput("That house isn't taking part in this meet.");
  const athlete = storage.transaction(() => {
    const fields = input.studentId
      ? studentAthlete(ctx, meet, input, houseId)
      : checkedChanges(() => guestFields(input), {});
    if (!houseId && !fields.guestSchool) throw badInput('Give the invited school this guest comes from.');
    const bibs = partsOf(storage, SPORTS_ATHLETES, meet).map((a) => Number(a.data.bibNumber) || 0);
    return storage.saveDocument(SPORTS_ATHLETES, newId(), meet.schoolId!, {
      ...fields,
      meetId: meet.id,
      houseId,
      bibNumber: Math.max(0, ...bibs) + 1,
      addedBy: identity.userId,
    });
  });
  announceMeetChange(storage, meet.id, 'ATHLETE');
  const name = `${text(athlete.data.firstName)} ${text(athlete.data.lastName)}`.trim();
  const house = houseId ? houseOfSchool(storage, identity.schoolId, houseId) : null;
  return {
    id: athlete.id,
    studentId: athlete.data.studentId ?? null,
    firstName: athlete.data.firstName,
    lastName: athlete.data.lastName,
    name,
    gender: athlete.data.gender,
    guestSchool: athlete.data.guestSchool ?? null,
    bibNumber: athlete.data.bibNumber,
    house: house ? houseAnswer(house) : null,
  };
}

function removeSportsAthlete(_: unknown, args: { id: string }, ctx: Context) {
  const { meet, record } = operatorPart(ctx, SPORTS_ATHLETES, args.id, ATHLETE_MISSING);
  const { storage } = ctx.services;
  storage.transaction(() =>
    removeAll(storage, [
      record,
      ...[SPORTS_ENTRIES, SPORTS_RESULTS].flatMap((c) =>
        partsOf(storage, c, meet).filter((r) => r.data.athleteId === record.id),
      ),
    ]),
  );
  announceMeetChange(storage, meet.id, 'ATHLETE');
  return true;
}

/**
 * Why an athlete may not be entered in the event, or null when they may: entered once only, of the
 * event's gender unless it is MIXED or OPEN, and within their house's limit (guests count against none).
 */
export function entryRefusal(
  event: StoredRecord,
  athlete: StoredRecord,
  entries: StoredRecord[],
  athletes: StoredRecord[],
) {
  if (entries.some((e) => e.data.athleteId === athlete.id)) return 'That athlete is already entered in this event.';
  const gender = event.data.gender;
  if ((gender === 'MALE' || gender === 'FEMALE') && athlete.data.gender !== gender) {
    return gender === 'MALE' ? 'This event is for boys.' : 'This event is for girls.';
  }
  const houseId = athlete.data.houseId;
  if (!houseId) return null;
  const limit = Number(event.data.maxParticipantsPerHouse) || ATHLETES_PER_HOUSE_DEFAULT;
  const byId = new Map(athletes.map((a) => [a.id, a]));
  const ofHouse = entries.filter((e) => byId.get(String(e.data.athleteId))?.data.houseId === houseId).length;
  return ofHouse >= limit ? `That house already has ${limit} athletes in this event.` : null;
}

function addSportsEntry(_: unknown, args: { eventId: string; athleteId: string }, ctx: Context) {
  const { meet, record: event } = operatorPart(ctx, SPORTS_EVENTS, args.eventId, EVENT_MISSING);
  const { storage } = ctx.services;
  const entry = storage.transaction(() => {
    const athletes = partsOf(storage, SPORTS_ATHLETES, meet);
    const athlete = athletes.find((a) => a.id === args.athleteId);
    if (!athlete) throw notFound(ATHLETE_MISSING);
    const refusal = entryRefusal(event, athlete, eventPartsOf(storage, SPORTS_ENTRIES, meet, event.id), athletes);
    if (refusal) throw badInput(refusal);
    return storage.saveDocument(SPORTS_ENTRIES, newId(), meet.schoolId!, {
      meetId: meet.id,
      eventId: event.id,
      athleteId: athlete.id,
      heatId: null,
      lane: null,
    });
  });
  announceMeetChange(storage, meet.id, 'ENTRY', event.id);
  return { id: entry.id, lane: null, heat: null, athlete: null };
}

function removeSportsEntry(_: unknown, args: { id: string }, ctx: Context) {
  const { meet, record } = operatorPart(ctx, SPORTS_ENTRIES, args.id, ENTRY_MISSING);
  const { storage } = ctx.services;
  storage.transaction(() =>
    removeAll(storage, [record, ...partsOf(storage, SPORTS_RESULTS, meet).filter((r) => r.data.entryId === record.id)]),
  );
  announceMeetChange(storage, meet.id, 'ENTRY', text(record.data.eventId) || null);
  return { id: record.id, lane: null, heat: null, athlete: null };
}

export const sportsEventResolvers = {
  Query: { sportsStudentOptions },
  Mutation: {
    createSportsEvent,
    updateSportsEvent,
    deleteSportsEvent,
    addSportsAthlete,
    removeSportsAthlete,
    addSportsEntry,
    removeSportsEntry,
  },
};
