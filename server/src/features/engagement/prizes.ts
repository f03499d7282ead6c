/**
 * The student shop's prizes and the requests students make with their coins. Staff hand a prize
 * over and mark the request collected, or cancel it and the coins go back to the student.
 */
import type { Context } from '../../graphql/context.js';
import { coded } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { live, liveRecord } from '../../shared/schoolDay.js';
import { adminOf, answerOf, checkedText, newestFirst, ownRecord, wholeIn } from './checks.js';

export const SHOP_PRIZES = 'shop_prizes';
export const PRIZE_REQUESTS = 'prize_requests';
/** One record per student, keyed by the student's id: the coins they hold. */
export const STUDENT_COINS = 'student_coins';
export const REQUEST_STATUSES = ['PENDING', 'FULFILLED', 'CANCELLED'] as const;

export const prizeTypeDefs = `
type ShopPrize {
  id: ID!, title: String!, description: String!, cost: Int!,
  "How many to give; null: no limit."
  stock: Int
  maxPerStudent: Int!, isActive: Boolean!, pending: Int!, fulfilled: Int!
}
type PrizeRequest {
  id: ID!, prizeId: ID!, title: String!, cost: Int!, status: String!, note: String, createdAt: String,
  handledAt: String, studentId: ID!, studentName: String!
}
input ShopPrizeInput { title: String!, description: String, cost: Int!, stock: Int, maxPerStudent: Int!, isActive: Boolean }
extend type Query {
  shopPrizes(schoolId: ID!): [ShopPrize!]!
  "Newest first; every status when none is given."
  prizeRequests(schoolId: ID!, status: String): [PrizeRequest!]!
}
extend type Mutation {
  createShopPrize(schoolId: ID!, input: ShopPrizeInput!): ShopPrize!
  updateShopPrize(schoolId: ID!, id: ID!, input: ShopPrizeInput!): ShopPrize!
  "The prize leaves the shop; requests already made stay."
  deleteShopPrize(schoolId: ID!, id: ID!): Boolean!
  fulfilPrizeRequest(schoolId: ID!, id: ID!, note: String): PrizeRequest!
  "Gives the request's coins back to the student."
  cancelPrizeRequest(schoolId: ID!, id: ID!, note: String): PrizeRequest!
}
`;

export interface ShopPrizeInput {
  title: string;
  description?: string | null;
  cost: number;
  stock?: number | null;
  maxPerStudent: number;
  isActive?: boolean | null;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

function prizeValues(input: ShopPrizeInput) {
  return {
    title: checkedText(input.title, 60, 'The name'),
    description: checkedText(input.description, 200, 'The description', false),
    cost: wholeIn(input.cost, 1, 100_000, 'The cost'),
    stock: input.stock == null ? null : wholeIn(input.stock, 0, 1_000_000, 'How many to give'),
    maxPerStudent: wholeIn(input.maxPerStudent, 1, 100, 'The most one student can get'),
    isActive: input.isActive !== false,
  };
}

function prizeAnswers(storage: Storage, schoolId: string, prizes: StoredRecord[]) {
  const counts = new Map<string, { pending: number; fulfilled: number }>();
  for (const request of live(storage, PRIZE_REQUESTS, schoolId)) {
    const count = counts.get(text(request.data.prizeId)) ?? { pending: 0, fulfilled: 0 };
    if (request.data.status === 'PENDING') count.pending += 1;
    if (request.data.status === 'FULFILLED') count.fulfilled += 1;
    counts.set(text(request.data.prizeId), count);
  }
  return prizes.map((prize) => ({
    ...answerOf(prize),
    stock: typeof prize.data.stock === 'number' ? prize.data.stock : null,
    pending: counts.get(prize.id)?.pending ?? 0,
    fulfilled: counts.get(prize.id)?.fulfilled ?? 0,
  }));
}

function requestAnswer(storage: Storage, request: StoredRecord) {
  const student = storage.getRecord('students', text(request.data.studentId));
  const name = student ? `${text(student.data.firstName)} ${text(student.data.lastName)}`.trim() : '';
  return {
    ...answerOf(request),
    note: text(request.data.note) || null,
    handledAt: text(request.data.handledAt) || null,
    studentName: name || text(request.data.studentName) || 'A student',
  };
}

/**
 * Moves a PENDING request to `status`, in one transaction; a cancelled one returns its coins, so a
 * request handled twice (two clicks, two computers) never pays back twice.
 */
function handleRequest(
  ctx: Context,
  schoolId: string,
  id: string,
  status: 'FULFILLED' | 'CANCELLED',
  note?: string | null,
) {
  const identity = adminOf(ctx, schoolId);
  const { storage } = ctx.services;
  const noteText = checkedText(note, 200, 'The note', false);
  const saved = storage.transaction(() => {
    const request = ownRecord(storage, PRIZE_REQUESTS, schoolId, id, 'Request');
    if (request.data.status !== 'PENDING') throw coded('CONFLICT', 'This request was already handled.');
    if (status === 'CANCELLED') {
      const studentId = text(request.data.studentId);
      const wallet = liveRecord(storage, STUDENT_COINS, schoolId, studentId);
      const coins = Number(wallet?.data.coins ?? 0) + Number(request.data.cost ?? 0);
      storage.saveDocument(STUDENT_COINS, studentId, schoolId, { ...(wallet?.data ?? {}), studentId, coins });
    }
    return storage.saveDocument(PRIZE_REQUESTS, request.id, schoolId, {
      ...request.data,
      status,
      note: noteText || request.data.note || null,
      handledAt: new Date().toISOString(),
      handledBy: identity.userId,
    });
  });
  return requestAnswer(storage, saved);
}

export const prizeResolvers = {
  Query: {
    shopPrizes: (_: unknown, args: { schoolId: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const prizes = live(storage, SHOP_PRIZES, args.schoolId).sort(
        (a, b) => Number(a.data.cost) - Number(b.data.cost) || text(a.data.title).localeCompare(text(b.data.title)),
      );
      return prizeAnswers(storage, args.schoolId, prizes);
    },
    prizeRequests: (_: unknown, args: { schoolId: string; status?: string | null }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      return live(storage, PRIZE_REQUESTS, args.schoolId)
        .filter((request) => !args.status || request.data.status === args.status)
        .sort(newestFirst)
        .map((request) => requestAnswer(storage, request));
    },
  },
  Mutation: {
    createShopPrize: (_: unknown, args: { schoolId: string; input: ShopPrizeInput }, ctx: Context) => {
      const identity = adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const saved = storage.saveDocument(SHOP_PRIZES, newId(), args.schoolId, {
        ...prizeValues(args.input),
        createdBy: identity.userId,
      });
      return prizeAnswers(storage, args.schoolId, [saved])[0];
    },
    updateShopPrize: (_: unknown, args: { schoolId: string; id: string; input: ShopPrizeInput }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      const stored = ownRecord(storage, SHOP_PRIZES, args.schoolId, args.id, 'Prize');
      const saved = storage.saveDocument(SHOP_PRIZES, stored.id, args.schoolId, {
        ...stored.data,
        ...prizeValues(args.input),
      });
      return prizeAnswers(storage, args.schoolId, [saved])[0];
    },
    deleteShopPrize: (_: unknown, args: { schoolId: string; id: string }, ctx: Context) => {
      adminOf(ctx, args.schoolId);
      const { storage } = ctx.services;
      markDeleted(storage, ownRecord(storage, SHOP_PRIZES, args.schoolId, args.id, 'Prize'));
      return true;
    },
    fulfilPrizeRequest: (_: unknown, args: { schoolId: string; id: string; note?: string | null }, ctx: Context) =>
      handleRequest(ctx, args.schoolId, args.id, 'FULFILLED', args.note),
    cancelPrizeRequest: (_: unknown, args: { schoolId: string; id: string; note?: string | null }, ctx: Context) =>
      handleRequest(ctx, args.schoolId, args.id, 'CANCELLED', args.note),
  },
};
