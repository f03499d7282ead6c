/**
 * How many user mutations are in flight, for the saving pill. Sync, sign-in,
 * token and sign-up traffic and a few housekeeping mutations are not saves
 * the user asked for, so they are not counted.
 */
import { ListenerSet } from './listeners';

const EXEMPT_PATTERNS: readonly RegExp[] = [
  /^Sync[A-Z]/,
  /login$/i,
  /refreshToken$/i,
  /signup$/i,
  /^(verifySignupEmail|resendSignupCode)$/,
];

const EXEMPT_NAMES = new Set([
  'AddPushSubscription',
  'MarkNotificationRead',
  'AcquireWeekLock',
  'ReleaseWeekLock',
  'GetOrCreateClassTimetable',
  'GetOrCreateSchemeOfWork',
  'MaterializeDayAttendance',
  'AdminMaterializeDay',
]);

/** True when the mutation is not counted; an unnamed mutation is counted. */
export function isSavingExempt(operationName?: string | null, context: { background?: unknown } = {}): boolean {
  if (context?.background === true) return true;
  if (!operationName) return false;
  return EXEMPT_NAMES.has(operationName) || EXEMPT_PATTERNS.some((pattern) => pattern.test(operationName));
}

export class SavingCounter {
  private count = 0;
  private readonly listeners = new ListenerSet<number>();

  /** Counts one mutation; the returned function ends it, once. */
  beginSaving(operationName?: string | null, context: { background?: unknown } = {}): () => void {
    if (isSavingExempt(operationName, context)) return () => {};
    this.count += 1;
    this.listeners.emit(this.count);
    let ended = false;
    return () => {
      if (ended) return;
      ended = true;
      this.count = Math.max(0, this.count - 1);
      this.listeners.emit(this.count);
    };
  }

  getSavingCount(): number {
    return this.count;
  }

  onSavingChange(listener: (count: number) => void): () => void {
    return this.listeners.add(listener);
  }
}

export const savingCounter = new SavingCounter();
export const beginSaving = (name?: string | null, context?: { background?: unknown }) =>
  savingCounter.beginSaving(name, context);
export const getSavingCount = () => savingCounter.getSavingCount();
export const onSavingChange = (listener: (count: number) => void) => savingCounter.onSavingChange(listener);
