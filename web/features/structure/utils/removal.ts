/** Deletions answered {success, message}: a refusal must read as a failure, not as done. */
import type { MutationResult } from '@/core/app/save/saveOutcome';

export interface RemovalAnswer {
  success?: boolean | null;
  message?: string | null;
}

/** The refusal of a deletion the server answered with `success` other than true. */
export class RemovalRefused extends Error {
  readonly code = 'REMOVAL_REFUSED';
}

/**
 * Runs a deletion for `removeRecord` and throws with the answer's message when the answer is
 * there but not a success, so the hook shows the refusal and keeps the local row. Errors and
 * a missing answer (already gone elsewhere) pass through as they came.
 */
export async function refusalAsError<K extends string>(
  run: () => Promise<MutationResult<Partial<Record<K, RemovalAnswer | null>>>>,
  field: K,
): Promise<MutationResult> {
  const result = await run();
  const answer = result.data?.[field];
  if ((result.errors?.length ?? 0) === 0 && !result.error && answer && answer.success !== true) {
    throw new RemovalRefused(answer.message || 'Could not remove.');
  }
  return result;
}
