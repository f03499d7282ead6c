/**
 * Saving availability: the teacher save routine (several teachers one after another, a refusal being
 * that teacher's alone, the rest kept on this computer once the server cannot be reached), the
 * toasts after it, and the texts and helpers the facility panel's save shares with it.
 */
import { ERROR_CODES, errorCode, errorText } from '@/core/data/errors';
import type { EditorRow } from './availabilityEditor';
import type { AvailabilityTimes, AvailabilityWindow } from './windows';

export const OFFLINE_SAVE_NOTE = "Offline: saved on this computer and sent when you're back online.";
export const COULD_NOT_SAVE_AVAILABILITY = 'Could not save the availability.';
export const NOT_SAVED_HERE_SUFFIX = " on this computer. It will be sent when you're back online.";

/** Windows stripped to what is stored and sent. */
export const plainWindows = (windows: readonly AvailabilityWindow[]): AvailabilityWindow[] =>
  windows.map(({ day, start, end }) => ({ day, start, end }));

/** The server could not be reached at all: a save then falls back to this computer. */
export const isNetworkFailure = (error: unknown): boolean => errorCode(error) === ERROR_CODES.offline;

export interface SaveOutcome {
  saved: string[];
  failed: Array<{ teacherId: string; message: string }>;
  offline: boolean;
}

export interface TeacherSaveDeps {
  online: boolean;
  /** Sends one teacher's times; answers the server's restricted flag and windows. */
  send: (input: {
    teacher: string;
    restricted: boolean;
    windows: AvailabilityWindow[];
  }) => Promise<{ restricted?: boolean | null; windows?: AvailabilityWindow[] | null } | null | undefined>;
  /** Writes the local record; dirty queues it for the push. */
  write: (record: Record<string, unknown>, dirty: boolean) => Promise<unknown>;
  newId: () => string;
}

/**
 * Saves the same times for several teachers, one after another. A refusal is that teacher's alone;
 * once the server cannot be reached, no further request is made and the rest are kept on this
 * computer to be sent later.
 */
export async function saveTeacherTimes(
  rows: readonly EditorRow[],
  times: AvailabilityTimes,
  deps: TeacherSaveDeps,
): Promise<SaveOutcome> {
  const windows = plainWindows(times.windows);
  const restricted = !!times.restricted;
  const outcome: SaveOutcome = { saved: [], failed: [], offline: !deps.online };
  const recordOf = (row: EditorRow, answer: { restricted: boolean; windows: AvailabilityWindow[] }) => ({
    id: row.record?.id ? String(row.record.id) : deps.newId(),
    teacherId: row.teacherId,
    timesRestricted: answer.restricted,
    timesWindows: answer.windows,
  });
  for (const row of rows) {
    if (!outcome.offline) {
      try {
        const answer = await deps.send({ teacher: row.teacherId, restricted, windows });
        await deps.write(
          recordOf(row, {
            restricted: typeof answer?.restricted === 'boolean' ? answer.restricted : restricted,
            windows: answer?.windows ? plainWindows(answer.windows) : windows,
          }),
          false,
        );
        outcome.saved.push(row.teacherId);
        continue;
      } catch (error) {
        if (!isNetworkFailure(error)) {
          outcome.failed.push({ teacherId: row.teacherId, message: errorText(error, COULD_NOT_SAVE_AVAILABILITY) });
          continue;
        }
        outcome.offline = true;
      }
    }
    try {
      await deps.write(recordOf(row, { restricted, windows }), true);
      outcome.saved.push(row.teacherId);
    } catch (error) {
      outcome.failed.push({ teacherId: row.teacherId, message: errorText(error, COULD_NOT_SAVE_AVAILABILITY) });
    }
  }
  return outcome;
}

/** The toasts after a save: the first refusal, then what was saved and where. */
export function saveToasts(outcome: SaveOutcome): Array<{ result: 'success' | 'warning' | 'error'; message: string }> {
  const toasts: Array<{ result: 'success' | 'warning' | 'error'; message: string }> = [];
  if (outcome.failed.length > 0)
    toasts.push({ result: 'error', message: outcome.failed[0].message || COULD_NOT_SAVE_AVAILABILITY });
  const n = outcome.saved.length;
  if (n > 0) {
    const text = n === 1 ? 'Availability saved' : `Availability saved for ${n} teachers`;
    toasts.push(
      outcome.offline
        ? { result: 'warning', message: text + NOT_SAVED_HERE_SUFFIX }
        : { result: 'success', message: text },
    );
  }
  return toasts;
}
