/**
 * The one place zod is set up, and the two ways both sides read a schema's verdict: the page's
 * forms show the first refusal (or each field's) before sending, and the stand-in's resolvers
 * refuse with that same first message.
 */
import { z } from 'zod';

// The page runs under a Content-Security-Policy without eval; zod's compiled fast path would try
// `new Function` and leave a policy violation in the console on every first parse.
z.config({ jitless: true });

export { z };

/** One refused field: the path into the input ("items.0.amount") and what it needs. */
export interface InputProblem {
  path: string;
  message: string;
}

/** Every refusal of `input`, in the order of the schema's fields; empty when it is accepted. */
export function inputProblems(schema: z.ZodType, input: unknown): InputProblem[] {
  const result = schema.safeParse(input);
  if (result.success) return [];
  return result.error.issues.map((issue) => ({ path: issue.path.map(String).join('.'), message: issue.message }));
}

/** The first refusal of `input`, or null when the schema accepts it. */
export function inputProblem(schema: z.ZodType, input: unknown): string | null {
  return inputProblems(schema, input)[0]?.message ?? null;
}

/** A text that is not blank once trimmed, refused with `message` otherwise (missing included). */
export const filledText = (message: string) => z.string({ error: message }).trim().min(1, { error: message });

/**
 * An optional field: absent, null or (for a text) empty is left alone; anything else must pass `schema`.
 * GraphQL hands an optional field over as null or leaves it out, and forms send '' for an empty box.
 */
export function leftOutOr<T extends z.ZodType>(schema: T) {
  return z.preprocess((value) => (value === null || value === '' ? undefined : value), schema.optional());
}
