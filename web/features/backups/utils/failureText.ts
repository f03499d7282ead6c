/**
 * What a toast says of a failure: a native message exactly as it came, an
 * error object as "Error: " and its message, and the caller's fallback only
 * when the failure carries no text at all.
 */
export function failureText(failure: unknown, fallback: string): string {
  if (typeof failure === 'string') return failure || fallback;
  if (failure instanceof Error) return failure.message ? `Error: ${failure.message}` : fallback;
  const message = (failure as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message ? message : fallback;
}
