/**
 * What the classroom screen, the stand-in and the staff app agree on about lesson check-in: the
 * code a classroom screen shows, the proofs a school may ask for and the limits of its policy.
 */

/** A classroom screen's code changes at every boundary of this many seconds of UTC time. */
export const CLASSROOM_CODE_STEP_SECONDS = 30;

/** Codes have six characters from 0-9 and A-Z. */
const CODE_LENGTH = 6;
const CODE_SPACE = 36 ** CODE_LENGTH;

/** The 30-second step that `ms` (milliseconds since 1970 UTC) falls in. */
export const classroomCodeCounter = (ms: number): number =>
  Math.floor(Math.floor(ms / 1000) / CLASSROOM_CODE_STEP_SECONDS);

/**
 * The code of an HMAC-SHA-256 of the counter (its decimal text) under the screen's key: the
 * first four bytes as an unsigned big-endian number, modulo 36^6, in upper-case base 36, padded
 * to six characters with zeros.
 */
export function classroomCodeFromMac(mac: Uint8Array): string {
  if (mac.length < 4) throw new Error('The check-in code needs at least four bytes of HMAC.');
  const value = ((mac[0] << 24) >>> 0) + (mac[1] << 16) + (mac[2] << 8) + mac[3];
  return (value % CODE_SPACE).toString(36).toUpperCase().padStart(CODE_LENGTH, '0');
}

/** What a classroom screen's QR code says: its device id and the current code. */
export const classroomScanText = (deviceId: string, code: string): string => `SCD1.${deviceId}.${code}`;

/**
 * Known answers, computed with another HMAC implementation, that every side's code must match
 * (key as the screen's link has it, the counter, the code). One code is below 36^5 and so starts
 * with a padding zero; one key is not ASCII, to pin the key's UTF-8 bytes.
 */
export const CLASSROOM_CODE_VECTORS: ReadonlyArray<{ key: string; counter: number; code: string }> = [
  { key: 'k7Qm2XcR9vLp4TzA0bWn8sEy', counter: 0, code: 'BS4HO3' },
  { key: 'k7Qm2XcR9vLp4TzA0bWn8sEy', counter: 1, code: '4NGFF9' },
  { key: 'k7Qm2XcR9vLp4TzA0bWn8sEy', counter: 59000000, code: 'ABDF2Q' },
  { key: 'k7Qm2XcR9vLp4TzA0bWn8sEy', counter: 59000008, code: '025R3O' },
  { key: 'demo-classroom-screen-key', counter: 59000000, code: '5B3IG1' },
  { key: 'demo-classroom-screen-key', counter: 59000001, code: '91DAHQ' },
  { key: 'Ünïcode-ключ-🔑', counter: 59000000, code: '1Q1FXK' },
];

/** The proofs of a lesson check-in a school can require, in the order they are offered. */
export const TEACHER_CHECKIN_METHODS = ['GEOFENCE_DEVICE', 'QR', 'CLASS_DEVICE_CODE', 'CLASS_REP'] as const;
export type TeacherCheckInMethod = (typeof TEACHER_CHECKIN_METHODS)[number];

/** Bounds of the teacher check-in policy, in minutes. */
export const GRACE_MINUTES_MAX = 60;
export const CHECK_IN_OPENS_MINUTES_MAX = 30;

/** A class has at most this many reps. */
export const MAX_CLASS_REPS = 3;
