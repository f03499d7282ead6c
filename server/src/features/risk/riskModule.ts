/**
 * The school's early-warning risk weights: how attendance, grade decline, disciplinary history and
 * (optionally) not using the student app combine into each student's risk score. The score itself is
 * worked out on the computer from its local records; the server only keeps the school's weights,
 * one record a school, made with the defaults on the first read.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import type { MutationUpdateRiskWeightsArgs } from '../../graphql/generated/resolvers.js';
import type { Storage } from '../../storage/db.js';

export const RISK_WEIGHTS = 'risk_weights';

export type WeightKey = 'attendanceWeight' | 'gradeWeight' | 'disciplinaryWeight' | 'engagementWeight';

/** Each weight's name in messages, its default and the bounds of its slider. */
export const WEIGHT_RULES: ReadonlyArray<[key: WeightKey, label: string, fallback: number, min: number, max: number]> =
  [
    ['attendanceWeight', 'Attendance', 40, 10, 60],
    ['gradeWeight', 'Grade decline', 40, 10, 60],
    ['disciplinaryWeight', 'Disciplinary history', 20, 10, 60],
    ['engagementWeight', 'Student-app activity', 0, 0, 40],
  ];

export const WEIGHTS_TOTAL = 100;

const typeDefs = `
"The school's early-warning risk weights; the four sum to 100."
type RiskWeights {
  id: ID!
  school: ID!
  attendanceWeight: Float!
  gradeWeight: Float!
  disciplinaryWeight: Float!
  "0 leaves student-app activity out of the score."
  engagementWeight: Float!
  updatedAt: String
  updatedBy: String
}
extend type Query {
  "The school's weights, made with the defaults (40, 40, 20, 0) on the first read."
  riskWeights(schoolId: ID!): RiskWeights!
}
extend type Mutation {
  updateRiskWeights(
    schoolId: ID!
    attendanceWeight: Float!
    gradeWeight: Float!
    disciplinaryWeight: Float!
    engagementWeight: Float
  ): RiskWeights!
}
`;

/** The caller's identity when `schoolId` is their own school. */
function ofSchool(ctx: Context, schoolId: string, roles?: Identity['role'][]): Identity {
  const identity = requireIdentity(ctx, roles);
  if (schoolId !== identity.schoolId) throw forbidden('You may use only your own school\u2019s records.');
  return identity;
}

function answerOf(schoolId: string, data: Record<string, unknown>) {
  const weight = (key: WeightKey, fallback: number) =>
    typeof data[key] === 'number' && Number.isFinite(data[key]) ? (data[key] as number) : fallback;
  return {
    id: typeof data.id === 'string' ? data.id : schoolId,
    school: schoolId,
    ...Object.fromEntries(WEIGHT_RULES.map(([key, , fallback]) => [key, weight(key, fallback)])),
    updatedAt: typeof data.updatedAt === 'string' ? data.updatedAt : null,
    updatedBy: typeof data.updatedBy === 'string' ? data.updatedBy : null,
  };
}

/** The school's weights record, made with the defaults when the school has none yet. */
export function riskWeightsOf(storage: Storage, schoolId: string) {
  const stored = storage.getRecord(RISK_WEIGHTS, schoolId);
  if (stored && !stored.deleted) return answerOf(schoolId, stored.data);
  const defaults = Object.fromEntries(WEIGHT_RULES.map(([key, , fallback]) => [key, fallback]));
  return answerOf(schoolId, storage.saveDocument(RISK_WEIGHTS, schoolId, schoolId, { ...defaults }).data);
}

/** The four weights when each lies within its bounds and they sum to 100; else the first problem. */
export function checkedWeights(input: Partial<Record<WeightKey, unknown>>): Record<WeightKey, number> {
  const weights = {} as Record<WeightKey, number>;
  for (const [key, label, fallback, min, max] of WEIGHT_RULES) {
    // Only the optional part may be left out; it then switches that part off.
    const value = input[key] ?? (key === 'engagementWeight' ? fallback : undefined);
    if (typeof value !== 'number' || !Number.isFinite(value)) throw badInput(`${label} must be a number.`);
    if (value < min || value > max) throw badInput(`${label} must be from ${min} to ${max}.`);
    weights[key] = value;
  }
  const total = WEIGHT_RULES.reduce((sum, [key]) => sum + weights[key], 0);
  // Sliders move in whole steps, but a typed 33.3 + 33.3 + 33.4 must still count as 100.
  if (Math.abs(total - WEIGHTS_TOTAL) > 1e-9) {
    throw badInput(`The weights must sum to ${WEIGHTS_TOTAL}; these sum to ${Math.round(total * 100) / 100}.`);
  }
  return weights;
}

function updateRiskWeights(_: unknown, args: MutationUpdateRiskWeightsArgs, ctx: Context) {
  const identity = ofSchool(ctx, args.schoolId, ['admin']);
  const weights = checkedWeights(args);
  const { storage } = ctx.services;
  const saved = storage.saveDocument(RISK_WEIGHTS, args.schoolId, args.schoolId, {
    ...(storage.getRecord(RISK_WEIGHTS, args.schoolId)?.data ?? {}),
    ...weights,
    school: args.schoolId,
    updatedBy: identity.userId,
  });
  return answerOf(args.schoolId, saved.data);
}

export function riskModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Query: {
        riskWeights: (_, args, ctx) => {
          ofSchool(ctx, args.schoolId);
          return riskWeightsOf(ctx.services.storage, args.schoolId);
        },
      },
      Mutation: { updateRiskWeights },
    },
  };
}
