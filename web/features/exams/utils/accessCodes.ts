/**
 * Exam access codes as the two code screens read and ask for them: what state a code is in, which
 * ones are still worth handing out, and the request each screen builds from its typed fields.
 */

export interface AccessCodeLike {
  isActive?: boolean | null;
  usesCount?: number | null;
  maxUses?: number | null;
  expiresAt?: string | null;
}

export type AccessCodeState = 'switchedOff' | 'expired' | 'usedUp' | 'ready';

export const ACCESS_CODE_STATE_LABELS: Readonly<Record<AccessCodeState, string>> = {
  switchedOff: 'Switched off',
  expired: 'Expired',
  usedUp: 'Used up',
  ready: 'Ready',
};

export const ACCESS_CODE_STATE_TONES = {
  switchedOff: 'muted',
  expired: 'bad',
  usedUp: 'muted',
  ready: 'ok',
} as const satisfies Record<AccessCodeState, string>;

const usesOf = (code: AccessCodeLike) => code.usesCount ?? 0;
const maxUsesOf = (code: AccessCodeLike) => code.maxUses ?? 1;

/** "3 / 5" and "3 of 5": the uses a code has had of those it allows. */
export const usesText = (code: AccessCodeLike, between: string) => `${usesOf(code)}${between}${maxUsesOf(code)}`;

/** A switched-off code stays switched off whatever else holds; then expiry, then its uses. */
export function accessCodeState(code: AccessCodeLike, now: number = Date.now()): AccessCodeState {
  if (code.isActive === false) return 'switchedOff';
  if (code.expiresAt) {
    const ends = Date.parse(code.expiresAt);
    if (!Number.isNaN(ends) && ends < now) return 'expired';
  }
  return usesOf(code) >= maxUsesOf(code) ? 'usedUp' : 'ready';
}

/** Codes that can still be handed out by their uses alone; an expiry is the reader's to judge. */
export const unusedCodes = <T extends AccessCodeLike>(codes: readonly T[]): T[] =>
  codes.filter((code) => code.isActive !== false && usesOf(code) < maxUsesOf(code));

/** A day picked as "YYYY-MM-DD" as the last second of that day on this computer's clock; null for none. */
export function endOfPickedDay(day: string | null | undefined): string | null {
  if (!day || !/^\d{4}-\d{2}-\d{2}$/.test(day)) return null;
  const end = new Date(`${day}T23:59:59`);
  return Number.isNaN(end.getTime()) ? null : end.toISOString();
}

export const ENTRANCE_MAX_CODES = 500;

export interface CodeRequest {
  count: number;
  maxUsesPerCode: number;
  expiresAt: string | null;
}

const typedNumber = (typed: string) => (typed.trim() === '' ? NaN : Number(typed));

/** The entrance tab's request: it never refuses, it brings the count into 1..500 and the uses to at least 1. */
export function entranceCodeRequest(countTyped: string, usesTyped: string, day: string): CodeRequest {
  const count = typedNumber(countTyped);
  const uses = typedNumber(usesTyped);
  return {
    count: Number.isNaN(count) ? 1 : Math.min(ENTRANCE_MAX_CODES, Math.max(1, Math.trunc(count))),
    maxUsesPerCode: Number.isNaN(uses) ? 1 : Math.max(1, Math.trunc(uses)),
    expiresAt: endOfPickedDay(day),
  };
}

export const COUNT_PROBLEM_TEXT = 'Enter a count of at least 1';

/** The exam page's request, or why it cannot be sent; the server judges counts above its own limit. */
export function panelCodeRequest(
  countTyped: string,
  usesTyped: string,
  day: string,
): { request: CodeRequest } | { problem: string } {
  const count = typedNumber(countTyped);
  if (Number.isNaN(count) || count < 1) return { problem: COUNT_PROBLEM_TEXT };
  const uses = typedNumber(usesTyped);
  return {
    request: {
      count,
      maxUsesPerCode: Number.isNaN(uses) || uses === 0 ? 1 : uses,
      expiresAt: endOfPickedDay(day),
    },
  };
}

export const generatedToast = (count: number) => `Generated ${count} exam code${count === 1 ? '' : 's'}`;

/** Codes as the clipboard takes them: one a line. */
export const codeLines = (codes: ReadonlyArray<{ code?: string | null }>) =>
  codes
    .map((code) => code.code ?? '')
    .filter(Boolean)
    .join('\n');
