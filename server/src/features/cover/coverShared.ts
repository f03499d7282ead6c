/**
 * What lesson cover and cover plans share: the school's cover rules, lesson spans and when two lessons
 * clash, the week of a day, and who may plan cover.
 */
import type { Identity } from '../../graphql/context.js';
import type { Storage } from '../../storage/db.js';
import { clockMinutes } from '../../shared/constraintWeek.js';

export type Data = Record<string, unknown>;

export const RULES = 'cover_rules';
export const DEFAULT_COVER_RULES = {
  maxCoversPerDay: 2,
  maxCoversPerWeek: 5,
  minFreePeriods: 1,
  allowOtherSubjects: true,
};
export const RULE_LIMITS = { maxCoversPerDay: 10, maxCoversPerWeek: 40, minFreePeriods: 10 } as const;

export type CoverRulesRecord = typeof DEFAULT_COVER_RULES & { updatedByName: string | null };

export function rulesOf(storage: Storage, schoolId: string): CoverRulesRecord {
  const d = storage.getRecord(RULES, schoolId)?.data ?? {};
  const whole = (v: unknown, fallback: number) => (Number.isInteger(v) ? (v as number) : fallback);
  return {
    maxCoversPerDay: whole(d.maxCoversPerDay, DEFAULT_COVER_RULES.maxCoversPerDay),
    maxCoversPerWeek: whole(d.maxCoversPerWeek, DEFAULT_COVER_RULES.maxCoversPerWeek),
    minFreePeriods: whole(d.minFreePeriods, DEFAULT_COVER_RULES.minFreePeriods),
    allowOtherSubjects: typeof d.allowOtherSubjects === 'boolean' ? d.allowOtherSubjects : true,
    updatedByName: typeof d.updatedByName === 'string' ? d.updatedByName : null,
  };
}

export const nameOf = (data: Data) =>
  [data.firstName, data.lastName].filter((p) => typeof p === 'string' && p).join(' ');

/** A lesson's span in minutes; a lesson whose times do not read is known by its period alone. */
export function span(data: { timeStart?: unknown; timeEnd?: unknown; period?: unknown }) {
  return {
    start: clockMinutes(data.timeStart as string | null),
    end: clockMinutes(data.timeEnd as string | null),
    period: data.period,
  };
}
export type Span = ReturnType<typeof span>;
export const overlaps = (a: Span, b: Span) =>
  a.start !== null && a.end !== null && b.start !== null && b.end !== null
    ? a.start < b.end && b.start < a.end
    : a.period === b.period;

/** The Monday-to-Sunday week of a day, as its first and last day keys. */
export function weekOf(dateKey: string): [string, string] {
  const ms = Date.parse(`${dateKey}T00:00:00.000Z`);
  const monday = ms - ((new Date(ms).getUTCDay() + 6) % 7) * 86_400_000;
  const key = (t: number) => new Date(t).toISOString().slice(0, 10);
  return [key(monday), key(monday + 6 * 86_400_000)];
}

/** Cover is planned, and its rules set, by the administrator. */
export function recoveryAccess(identity: Identity): { canPlan: boolean; canEditRules: boolean } {
  const admin = identity.role === 'admin';
  return { canPlan: admin, canEditRules: admin };
}

/** The demo school's rules, at the defaults. */
export function seedCoverRules(storage: Storage, schoolId: string): void {
  storage.saveDocument(RULES, schoolId, schoolId, { ...DEFAULT_COVER_RULES, updatedByName: null });
}
