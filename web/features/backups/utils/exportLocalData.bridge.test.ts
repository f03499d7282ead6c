/**
 * The data export over a real, unlocked administrator database on the shell's
 * SQL bridge: encrypted stores leave decrypted, and no key material, sync
 * bookkeeping or secret reaches the archive.
 */
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { LocalDatabase } from '@/core/data/DB';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { student, useUnlockedDatabase } from '@/core/data/testing/unlockedDatabase';
import type { EnqueueRequest } from '@/features/downloads';
import { exportLocalData, LOCAL_EXPORT_DROPPED_FIELDS } from './exportLocalData';
import { rawConnection } from '@/core/data/testing/rawConnection';

let db: LocalDatabase;
useUnlockedDatabase((opened) => ({ db } = opened));

async function exportArchive() {
  const queued: EnqueueRequest[] = [];
  const count = await exportLocalData(null, {
    getAll: (store) => db.getAll(store),
    enqueue: (request) => queued.push(request),
    now: () => new Date(),
  });
  return { count, files: unzipSync(new Uint8Array(await queued[0].blob!.arrayBuffer())) };
}

describe('the data export of an administrator database', () => {
  it('holds encrypted stores in clear and never their keys, flags or secrets', async () => {
    const ada = student({ firstName: 'Adaeze', lastName: 'Okafor', guardians: ['g1', 'g2'] });
    await db.put('students', ada, true);
    const teacherId = randomServerId();
    await db.put(
      'teachers',
      {
        id: teacherId,
        firstName: 'Bola',
        lastName: 'Adeyemi',
        role: 'teacher',
        email: `bola-${teacherId}@school.test`,
        password: 'hunter2-hash',
        resetToken: 'reset-secret',
        resetTokenExpiry: '2030-01-01T00:00:00.000Z',
      },
      false,
    );
    await db.put('sessions', { id: randomServerId(), year: '2024/2025' }, false);

    // The sensitive fields are stored only in the sealed payload.
    const [raw] = await rawConnection(db).select<Record<string, unknown>>('SELECT * FROM students WHERE id = ?', [
      ada.id,
    ]);
    expect(JSON.stringify(raw)).not.toContain('Analytical Way');
    expect(JSON.stringify(raw)).not.toContain('g2');
    expect(raw.enc_payload).toBeTruthy();

    const { count, files } = await exportArchive();
    expect(Object.keys(files)).toEqual(['students.csv', 'sessions.csv', 'teachers.csv', 'README.txt']);
    expect(count).toBe(3);
    const students = strFromU8(files['students.csv'].subarray(3));
    expect(students).toContain('Adaeze');
    expect(students).toContain('"{""street"":""1 Analytical Way""}"');
    expect(students).toContain('"[""g1"",""g2""]"');
    expect(strFromU8(files['teachers.csv'].subarray(3))).toContain('Bola');

    const everything = Object.values(files)
      .map((bytes) => strFromU8(bytes))
      .join('\n');
    for (const field of [...LOCAL_EXPORT_DROPPED_FIELDS, 'enc_payload', 'dek_iv', 'dek_cipher', 'is_dirty']) {
      expect(everything, field).not.toContain(field);
    }
    for (const secret of ['hunter2-hash', 'reset-secret']) expect(everything).not.toContain(secret);
    expect(strFromU8(files['README.txt']).split('\r\n').slice(5)).toEqual([
      'Students: 1',
      'Sessions: 1',
      'Teachers: 1',
    ]);
  });

  it('leaves out an encrypted store while the database is locked', async () => {
    db.clearDerivedKey();
    const { files } = await exportArchive();
    expect(Object.keys(files)).toEqual(['sessions.csv', 'README.txt']);
  });
});
