/**
 * What the live monitor's actions and reads share: the limits on extra time and attempts, the
 * {success, message} outcome every action answers, and the caller's own paper.
 */
import type { Context } from '../../graphql/context.js';
import { ownLive } from './examSittings.js';

/** The most an invigilator adds to a sitting at once, and the most extra time an override grants. */
export const MAX_EXTEND_MINUTES = 300;
export const MAX_ATTEMPT_LIMIT = 20;

export type Outcome = { success: boolean; message: string };
export const refused = (message: string): Outcome => ({ success: false, message });
export const done = (message: string): Outcome => ({ success: true, message });

export const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
export const isWhole = (value: unknown, min: number, max: number): value is number =>
  typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

/** The caller's own paper, or null. */
export function ownPaper(ctx: Context, schoolId: string, examTypeId: unknown) {
  return ownLive(ctx.services.storage, 'exam_types', schoolId, examTypeId);
}
