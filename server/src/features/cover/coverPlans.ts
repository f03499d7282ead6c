/**
 * The cover plan operations: read a plan, propose (or find) the plan of a teacher and day, save the
 * planner's choices, accept and cancel. Only those whose timetable-recovery access lets them plan may
 * use them; a plan's status, covers and history are the server's.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { UntypedFeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import { ADMIN_LABEL } from '../control-room/index.js';
import { liveRecord } from '../../shared/schoolDay.js';
import { writesOf } from './coverWrites.js';
import { planAnswer, planForAbsence } from './coverPlanCore.js';
import { applyChoices, type Choice } from './planChoices.js';
import { acceptPlan, cancelPlan, historyLine, savePlan } from './planDecisions.js';
import { recoveryAccess } from './coverShared.js';
import { PLANS } from './freeTeachers.js';

const typeDefs = `
type CoverPlanOption {
  id: ID!
  name: String!
  lessonsToday: Int!
  coversThisWeek: Int!
  reasons: [String!]!
  overLimit: Boolean!
  limitReasons: [String!]!
}
type CoverPlanLesson {
  key: String!
  className: String
  period: Int!
  subjectName: String
  timeStart: String
  timeEnd: String
  proposedId: ID
  proposedName: String
  chosenId: ID
  chosenName: String
  note: String
  status: String!
  options: [CoverPlanOption!]!
}
type CoverPlanHistoryLine { at: DateTime!, action: String!, byName: String, text: String }
type CoverPlan {
  id: ID!
  date: String!
  weekday: String
  teacherId: ID!
  teacherName: String
  reason: String
  status: String!
  acceptedAt: DateTime
  acceptedByName: String
  lessons: [CoverPlanLesson!]!
  history: [CoverPlanHistoryLine!]!
}
"One lesson's choice: no cover, a teacher (null clears the choice), and the note when it was edited."
input CoverPlanChoiceInput { key: String!, noCover: Boolean, teacher: ID, note: String }
extend type Query {
  "A cover plan by id; null when the school has none by that id."
  coverPlanById(id: ID!): CoverPlan
}
extend type Mutation {
  "The plan of a teacher's day (YYYY-MM-DD), made with a proposal when there is none still proposed or accepted."
  proposeCoverPlan(teacher: ID!, date: String!): CoverPlan!
  saveCoverPlan(id: ID!, lessons: [CoverPlanChoiceInput!]!): CoverPlan!
  acceptCoverPlan(id: ID!, lessons: [CoverPlanChoiceInput!]): CoverPlan!
  cancelCoverPlan(id: ID!): CoverPlan!
}
`;

const DATE = /^\d{4}-\d{2}-\d{2}$/;
const NOT_FOUND_TEXT = "This cover plan wasn't found.";

/** The caller, when they may plan cover; FORBIDDEN otherwise. */
function planner(ctx: Context): Identity {
  const identity = requireIdentity(ctx);
  if (!recoveryAccess(identity).canPlan) throw forbidden('Only those who may plan cover can use cover plans.');
  return identity;
}

function planOf(ctx: Context, identity: Identity, id: string): StoredRecord {
  const plan = liveRecord(ctx.services.storage, PLANS, identity.schoolId, String(id));
  if (!plan) throw notFound(NOT_FOUND_TEXT);
  return plan;
}

/** The name history lines and acceptance carry for the caller. */
const byNameOf = (identity: Identity) => (identity.role === 'admin' ? ADMIN_LABEL : 'A planner');

function coverPlanById(_: unknown, args: { id: string }, ctx: Context) {
  const identity = planner(ctx);
  const plan = liveRecord(ctx.services.storage, PLANS, identity.schoolId, String(args.id));
  return plan ? planAnswer(ctx.services.storage, plan) : null;
}

function proposeCoverPlan(_: unknown, args: { teacher: string; date: string }, ctx: Context) {
  const identity = planner(ctx);
  const date = String(args.date);
  if (!DATE.test(date) || new Date(`${date}T00:00:00.000Z`).toISOString().slice(0, 10) !== date) {
    throw badInput('Give the date as year-month-day, for example 2025-03-14.');
  }
  const { storage } = ctx.services;
  if (!liveRecord(storage, 'teachers', identity.schoolId, String(args.teacher)))
    throw notFound('There is no such teacher.');
  const w = writesOf(ctx.services, identity.schoolId);
  const plan = storage.transaction(() => planForAbsence(w, String(args.teacher), date));
  return planAnswer(storage, plan);
}

function saveCoverPlan(_: unknown, args: { id: string; lessons: Choice[] }, ctx: Context) {
  const identity = planner(ctx);
  const plan = planOf(ctx, identity, args.id);
  if (plan.data.status !== 'PROPOSED') throw badInput('Only a proposed plan can be changed.');
  const { storage } = ctx.services;
  const w = writesOf(ctx.services, identity.schoolId);
  const lessons = applyChoices(storage, identity.schoolId, plan, args.lessons ?? []);
  const n = (args.lessons ?? []).length;
  const saved = savePlan(
    w,
    plan,
    { ...plan.data, lessons },
    historyLine(w, 'CHANGED', byNameOf(identity), `${n} ${n === 1 ? 'lesson' : 'lessons'} changed.`),
  );
  return planAnswer(storage, saved);
}

function acceptCoverPlan(_: unknown, args: { id: string; lessons?: Choice[] | null }, ctx: Context) {
  const identity = planner(ctx);
  const plan = planOf(ctx, identity, args.id);
  const w = writesOf(ctx.services, identity.schoolId);
  const saved = ctx.services.storage.transaction(() => acceptPlan(w, plan, args.lessons ?? null, byNameOf(identity)));
  return planAnswer(ctx.services.storage, saved);
}

function cancelCoverPlan(_: unknown, args: { id: string }, ctx: Context) {
  const identity = planner(ctx);
  const plan = planOf(ctx, identity, args.id);
  const w = writesOf(ctx.services, identity.schoolId);
  const saved = ctx.services.storage.transaction(() => cancelPlan(w, plan, byNameOf(identity)));
  return planAnswer(ctx.services.storage, saved);
}

export function coverPlanModule(): UntypedFeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { coverPlanById },
      Mutation: { proposeCoverPlan, saveCoverPlan, acceptCoverPlan, cancelCoverPlan },
    },
  };
}
