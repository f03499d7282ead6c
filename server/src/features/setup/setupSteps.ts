import type { Context } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { toItem } from '../../sync/records.js';

export type Input = Record<string, unknown> & { id?: string | null };

/** One set-up step: the socket event it reports on, the flag it sets and how it changes the record. */
export interface SetupStep {
  event: string | null;
  flag: string | null;
  stage: string;
  apply: (school: Record<string, unknown>, input: Input) => Record<string, unknown>;
}

/** The input's field `name` when it is an object (not a list); else a BAD_USER_INPUT error. */
export const objectField = (input: Input, name: string): Record<string, unknown> => {
  const value = input[name];
  if (!value || typeof value !== 'object' || Array.isArray(value)) throw badInput(`${name} must be an object.`);
  return value as Record<string, unknown>;
};

/**
 * Runs a set-up step for the caller's own school: the bearer token says which school, and an
 * `id` naming another school is FORBIDDEN. Progress goes to the caller's sockets. Other areas run
 * their own steps through it (the report preferences, in grades).
 */
export function runSetupStep(ctx: Context, input: Input, step: SetupStep) {
  const identity = requireIdentity(ctx, ['admin']);
  if (input.id != null && input.id !== identity.schoolId) throw forbidden('You may set up only your own school.');
  const { storage, emitToUser, bus } = ctx.services;
  const school = storage.getRecord('schools', identity.schoolId);
  if (!school || school.deleted) throw notFound('No school account with that id.');
  const progress = (stage: string, value: number, error?: string) => {
    if (step.event)
      emitToUser(identity.userId, step.event, error ? { stage, progress: value, error } : { stage, progress: value });
  };
  progress(step.stage, 30);
  try {
    const data = step.apply({ ...school.data }, input);
    if (step.flag) data.accountSetup = { ...(school.data.accountSetup as object), [step.flag]: true };
    const saved = storage.saveDocument('schools', school.id, school.id, data);
    progress('Done', 100);
    bus.publish({ schoolId: school.id, collections: ['schools'] });
    return toItem(saved);
  } catch (err) {
    progress('Could not save', 100, (err as Error).message);
    throw err;
  }
}
