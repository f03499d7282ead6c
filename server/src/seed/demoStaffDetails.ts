import { writeStaffEmailState } from '../features/people/staffEmail.js';
import type { Storage } from '../storage/db.js';

const BANKS = ['First Bank', 'Zenith Bank', 'Access Bank'];

/** Keys two of the demo teachers hold (neither signs in for the journeys of other screens). */
const PERMISSIONS: Readonly<Record<number, readonly string[]>> = {
  2: ['MANAGE_STUDENTS'],
  3: ['MONITOR_ATTENDANCE'],
};

/** The pay, bank and permission fields of the demo school's i-th teacher. */
export function demoTeacherDetails(i: number, firstName: string, lastName: string): Record<string, unknown> {
  return {
    salary: 180_000 + (i % 4) * 25_000,
    bankDetails: {
      accountName: `${firstName} ${lastName}`,
      accountNumber: String(2_034_000_000 + i * 1_117),
      bankName: BANKS[i % BANKS.length],
    },
    permissions: [...(PERMISSIONS[i] ?? [])],
  };
}

const DAY_MS = 86_400_000;

/** The first two demo teachers have confirmed their e-mail; the third was sent a link last week. */
export function seedDemoStaffEmails(storage: Storage, teachers: ReadonlyArray<{ id: string; email: string }>): void {
  const now = Date.now();
  teachers.slice(0, 2).forEach(({ id, email }, i) =>
    writeStaffEmailState(storage, id, {
      email,
      verified: true,
      verifiedAt: new Date(now - (40 + i * 9) * DAY_MS).toISOString(),
      lastSentAt: new Date(now - (41 + i * 9) * DAY_MS).toISOString(),
      tokenHash: null,
    }),
  );
  const waiting = teachers[2];
  if (waiting) {
    writeStaffEmailState(storage, waiting.id, {
      email: waiting.email,
      verified: false,
      verifiedAt: null,
      lastSentAt: new Date(now - 7 * DAY_MS).toISOString(),
      tokenHash: null,
    });
  }
}
