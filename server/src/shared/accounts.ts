import { createHash, randomInt } from 'node:crypto';
import type { Role, Services } from '../graphql/context.js';
import type { StoredRecord, Storage } from '../storage/db.js';
import type { OutgoingMail } from './mail.js';
import { isEmail, normaliseEmail } from '@qen/contract';

/** A sign-in account: who may sign in with which e-mail and password, and whether they may yet. */
export interface Credential {
  userId: string;
  role: Role;
  email: string;
  schoolId: string;
  hash: string;
  status: 'ACTIVE' | 'PENDING' | 'DISAPPROVED' | 'INACTIVE';
}

/** Collections that hold each role's own record. */
export const PROFILE_COLLECTION: Record<Role, string> = {
  admin: 'schools',
  teacher: 'teachers',
  'non-teaching-staff': 'non_teaching_staff',
};

export { isEmail, normaliseEmail };

export function findCredential(storage: Storage, role: Role, email: string): Credential | null {
  const row = storage.db
    .prepare('SELECT user_id, role, email, school_id, hash, status FROM credentials WHERE role = ? AND email = ?')
    .get(role, normaliseEmail(email)) as
    | { user_id: string; role: Role; email: string; school_id: string; hash: string; status: Credential['status'] }
    | undefined;
  return row
    ? {
        userId: row.user_id,
        role: row.role,
        email: row.email,
        schoolId: row.school_id,
        hash: row.hash,
        status: row.status,
      }
    : null;
}

export function insertCredential(storage: Storage, c: Credential): void {
  storage.db
    .prepare('INSERT INTO credentials (user_id, role, email, school_id, hash, status) VALUES (?, ?, ?, ?, ?, ?)')
    .run(c.userId, c.role, normaliseEmail(c.email), c.schoolId, c.hash, c.status);
}

export function setCredentialStatus(storage: Storage, userId: string, status: Credential['status']): void {
  storage.db.prepare('UPDATE credentials SET status = ? WHERE user_id = ?').run(status, userId);
}

/** The live school whose join code this is (codes are compared in upper case), or null. */
export function schoolByJoinCode(storage: Storage, code: string): StoredRecord | null {
  const row = storage.db
    .prepare(
      "SELECT id FROM records WHERE collection = 'schools' AND deleted = 0 AND json_extract(data, '$.joinCode') = ?",
    )
    .get(code.trim().toUpperCase()) as { id: string } | undefined;
  return row ? storage.getRecord('schools', row.id) : null;
}

const JOIN_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';

/** A new 6-character join code not used by any school. */
export function newJoinCode(storage: Storage): string {
  for (;;) {
    let code = '';
    for (let i = 0; i < 6; i++) code += JOIN_ALPHABET[randomInt(JOIN_ALPHABET.length)];
    if (!schoolByJoinCode(storage, code)) return code;
  }
}

/** The hash under which an e-mail code is kept (the code itself is never stored). */
export const hashCode = (schoolId: string, code: string) =>
  createHash('sha256').update(`${schoolId}:${code}`).digest('hex');

export type { OutgoingMail };

/**
 * Puts a message in the outbox (read by tests and the test controls) and hands it to the
 * server's mail watcher, which the run command uses to show it on the console.
 */
export function sendMail(services: Pick<Services, 'storage' | 'onMail'>, mail: OutgoingMail): void {
  services.storage.db
    .prepare('INSERT INTO outbox (to_addr, subject, body, code, created_ms) VALUES (?, ?, ?, ?, ?)')
    .run(mail.to, mail.subject, mail.body, mail.code, Date.now());
  services.onMail?.(mail);
}
