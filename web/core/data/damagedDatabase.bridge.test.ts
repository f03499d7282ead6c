/**
 * A user's database file damaged on disk between two opens: the next open finds it, sets it aside
 * unchanged, starts the name afresh, and queues again the changes not yet sent that can still be
 * read. Through the real SQL bridge.
 */
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, truncateSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import { damageNotice } from './damagedDatabase';
import type { LocalDatabase } from './DB';
import { randomServerId, useBridgeDatabase } from './testing/bridgeDatabase';
import { rawConnection } from './testing/rawConnection';
import { openUnlocked, reopen, student, type UnlockedDatabase } from './testing/unlockedDatabase';

const bridge = useBridgeDatabase();

interface Layout {
  pageSize: number;
  /** Root page of each table by name. */
  roots: Map<string, number>;
}

interface Case {
  name: string;
  damage: (file: string, layout: Layout) => void;
  /** Changes not yet sent that the fresh database queues again. */
  recovered: number;
}

/** Overwrites the start of a table's root page: SQLite then finds the page broken. */
const breakPage =
  (table: string) =>
  (file: string, { pageSize, roots }: Layout) => {
    const bytes = readFileSync(file);
    bytes.fill(0xff, (roots.get(table)! - 1) * pageSize, (roots.get(table)! - 1) * pageSize + 16);
    writeFileSync(file, bytes);
  };

const CASES: Case[] = [
  {
    name: 'its header overwritten',
    damage: (file) => {
      const bytes = readFileSync(file);
      bytes.fill(0x41, 0, 100);
      writeFileSync(file, bytes);
    },
    recovered: 0,
  },
  {
    name: 'the file cut short',
    damage: (file, { pageSize }) => truncateSync(file, pageSize * 2 + 10),
    recovered: 0,
  },
  { name: 'a broken page of the students table', damage: breakPage('students'), recovered: 1 },
  { name: 'a broken page of the change log', damage: breakPage('sync_log'), recovered: 0 },
];

const digestOf = (file: string) => createHash('sha256').update(readFileSync(file)).digest('hex');
const fileOf = (dbName: string) => join(bridge.host.appDataDir, `${dbName}.db`);

/** A database holding pulled students and one school edit not yet sent; closed, so it is all in the file. */
async function filledDatabase(): Promise<{ opened: UnlockedDatabase; layout: Layout }> {
  const opened = await openUnlocked(bridge);
  const { db } = opened;
  await db.bulkPutAtomic(
    'students',
    Array.from({ length: 40 }, () => student()),
    false,
  );
  await db.put(
    'school',
    { id: randomServerId(), name: 'Hill Top School', email: 'office@hilltop.test', motto: 'Unsent' },
    true,
  );
  const raw = rawConnection(db);
  const [{ page_size: pageSize }] = await raw.select<{ page_size: number }>('PRAGMA page_size');
  const tables = await raw.select<{ name: string; rootpage: number }>(
    "SELECT name, rootpage FROM sqlite_master WHERE type = 'table'",
  );
  await db.close();
  return { opened, layout: { pageSize, roots: new Map(tables.map((t) => [t.name, Number(t.rootpage)])) } };
}

async function quickCheck(db: LocalDatabase): Promise<unknown> {
  return rawConnection(db).select('PRAGMA quick_check');
}

describe('a damaged database', () => {
  it.each(CASES)('with $name is set aside whole and started afresh', async ({ damage, recovered }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(console, 'info').mockImplementation(() => {});
    const { opened, layout } = await filledDatabase();
    const file = fileOf(opened.dbName);
    damage(file, layout);
    const damagedBytes = digestOf(file);
    const db = await reopen(bridge, opened, opened.password);
    const report = db.takeDamageReport();
    expect(report).toMatchObject({ recoveredChanges: recovered });
    // Kept beside the new file exactly as it was found.
    expect(report!.setAsideAs).toMatch(new RegExp(`^${opened.dbName}\\.db\\.damaged-\\d{8}T\\d{6}Z`));
    expect(digestOf(join(bridge.host.appDataDir, report!.setAsideAs))).toBe(damagedBytes);
    expect(db.takeDamageReport()).toBeNull();
    // The fresh file is sound, holds no records, and pulls everything again.
    expect(await quickCheck(db)).toEqual([{ quick_check: 'ok' }]);
    expect(await db.getAll('students')).toEqual([]);
    expect(await db.getMeta('lastSync_students')).toBeNull();
    const queued = await db.getPendingChanges('school');
    expect(queued.map((c) => c.payload?.motto)).toEqual(recovered === 1 ? ['Unsent'] : []);
    await db.put('students', student({ firstName: 'Fresh' }), false);
    db.clearSession();
    await db.close();

    // Opened again, the fresh file is sound: nothing more is set aside.
    const again = await reopen(bridge, opened, opened.password);
    expect(again.takeDamageReport()).toBeNull();
    expect(
      readdirSync(bridge.host.appDataDir).filter((name) => name.startsWith(`${opened.dbName}.db.damaged-`)),
    ).toEqual([report!.setAsideAs]);
    again.clearSession();
    await again.close();
  });

  it('that is sound is opened as it is', async () => {
    const { opened } = await filledDatabase();
    const db = await reopen(bridge, opened, opened.password);
    expect(db.takeDamageReport()).toBeNull();
    expect(await db.getAll('students')).toHaveLength(40);
    expect(existsSync(fileOf(opened.dbName))).toBe(true);
    db.clearSession();
    await db.close();
  });
});

describe('damageNotice', () => {
  it.each([
    [
      { signedIn: true },
      0,
      'The school data saved on this computer was damaged. It has been kept aside as "x.db.damaged-1" and nothing was deleted. A fresh copy is being fetched from the server.',
    ],
    [
      { signedIn: false },
      2,
      'The school data saved on this computer was damaged. It has been kept aside as "x.db.damaged-1" and nothing was deleted. Sign in online to fetch a fresh copy from the server. 2 changes not yet sent were recovered and will be sent once you are signed in.',
    ],
  ])('tells the user in plain words (%j, %i recovered)', (when, recoveredChanges, text) => {
    expect(damageNotice({ setAsideAs: 'x.db.damaged-1', recoveredChanges, detail: '' }, when)).toBe(text);
  });
});
