import { CLASSROOM_CODE_STEP_SECONDS, classroomCodeFromMac } from '@qen/contract';

const utf8 = new TextEncoder();

/**
 * The check-in code a classroom screen shows for `counter` (the 30-second step since 1970 UTC),
 * made with the platform's Web Crypto from the screen's key exactly as its link carries it. The
 * server checks a scanned or typed code with the same key and counter.
 */
export async function kioskCheckInCode(deviceKey: string, counter: number): Promise<string> {
  const key = await crypto.subtle.importKey('raw', utf8.encode(deviceKey), { name: 'HMAC', hash: 'SHA-256' }, false, [
    'sign',
  ]);
  const mac = await crypto.subtle.sign('HMAC', key, utf8.encode(String(counter)));
  return classroomCodeFromMac(new Uint8Array(mac));
}

/** Seconds until the next code: 30 exactly at a boundary, 1 in the last second before the next. */
export const secondsLeft = (ms: number): number =>
  CLASSROOM_CODE_STEP_SECONDS - (Math.floor(ms / 1000) % CLASSROOM_CODE_STEP_SECONDS);
