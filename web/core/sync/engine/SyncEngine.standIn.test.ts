/**
 * The engine against the stand-in school server on loopback, writing through the real SQL bridge.
 */
import { randomBytes } from 'node:crypto';
import { describe, expect, it, vi } from 'vitest';
import type { LocalDatabase } from '@/core/data/DB';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { pullMarkKey } from './pullPhase';
import { SyncEngine } from './SyncEngine';
import { httpSyncClient } from './testing/httpSyncClient';

const bridge = useBridgeDatabase();
let server: StandInServer;
let session: AdminSession;
useSignedInStandInServer((started) => ({ server, admin: session } = started));

const CONFIGS = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);

async function openDatabase(): Promise<LocalDatabase> {
  const db = bridge.newDatabase();
  await db.init({ dbName: bridge.freshName() });
  return db;
}

function newEngine(db: LocalDatabase, options: { pageSize?: number; client?: ReturnType<typeof httpSyncClient> } = {}) {
  const engine = new SyncEngine({
    apolloClient: options.client ?? httpSyncClient(server.url, session.token),
    db,
    configs: CONFIGS,
    auth: { id: session.schoolId, type: 'admin' },
    pageSize: options.pageSize ?? 50,
    // Small pages, so a hundred records make several.
    pullPageSize: options.pageSize ?? 50,
    storage: null,
  });
  engine.setOnline(true);
  return engine;
}

const quiet = () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
};

describe('sync against the stand-in server', () => {
  it('re-keys an offline create, and a record referring to it is deferred first and accepted after', async () => {
    quiet();
    const db = await openDatabase();
    const engine = newEngine(db);
    const classId = `local_${Date.now()}_cls`;
    const sectionId = `local_${Date.now()}_sec`;
    await db.put('classes', { id: classId, name: 'JSS 1', classNum: 1 }, true);
    await db.put('class_sections', { id: sectionId, section: 'A', classId }, true);

    // The section goes first: the server cannot place it before its class exists.
    expect(await engine.syncOne('class_sections')).toBe(true);
    const deferred = (await db.getSyncQueue('waiting')).find((c) => c.storeName === 'class_sections');
    expect(deferred).toMatchObject({ status: 'pending', kind: 'DEFERRED', sentCount: 1 });

    // Pushing the class re-keys it and its section, and the section follows right away.
    expect(await engine.syncOne('classes')).toBe(true);
    const classes = await db.getAll('classes');
    const realClassId = String(classes.find((c) => c.name === 'JSS 1')?.id);
    expect(realClassId).toMatch(/^[0-9a-f]{24}$/);
    const sections = await db.getAll('class_sections');
    const section = sections.find((s) => s.section === 'A')!;
    expect(String(section.id)).toMatch(/^[0-9a-f]{24}$/);
    expect(section.classId).toBe(realClassId);
    expect(await db.getPendingChanges('class_sections')).toEqual([]);
    expect((await db.getUnsentRecordIds('class_sections')).size).toBe(0);
  });

  it('pulls three pages, and going offline at page 2 leaves the mark unchanged', async () => {
    quiet();
    const writer = await openDatabase();
    for (let i = 0; i < 110; i++)
      await writer.put('subjects', { id: `local_${Date.now()}_${i}`, name: `Subject ${i}`, type: 'GENERAL' }, true);
    const writerEngine = newEngine(writer, { pageSize: 50 });
    for (let i = 0; i < 3; i++) await writerEngine.syncOne('subjects');

    const reader = await openDatabase();
    const pages: number[] = [];
    const readerEngine = newEngine(reader);
    readerEngine.on('syncPage', (p) => pages.push(p.pulled));
    expect(await readerEngine.syncOne('subjects')).toBe(true);
    expect(pages.length).toBeGreaterThanOrEqual(3);
    expect((await reader.getAll('subjects')).length).toBeGreaterThanOrEqual(110);
    const mark = await reader.getMeta(pullMarkKey('subjects'));
    expect(mark).not.toBeNull();

    const cut = await openDatabase();
    await cut.setMeta(pullMarkKey('subjects'), '2000-01-01T00:00:00.000Z');
    const client = httpSyncClient(server.url, session.token);
    const cutEngine = newEngine(cut, { client });
    let calls = 0;
    const query = client.query;
    client.query = (async (options: Parameters<typeof query>[0]) => {
      const answer = await query(options);
      if (++calls === 2) cutEngine.setOnline(false);
      return answer;
    }) as typeof query;
    const partial = vi.fn();
    cutEngine.on('syncPartial', partial);
    expect(await cutEngine.syncOne('subjects')).toBe(false);
    expect(partial).toHaveBeenCalledWith(expect.objectContaining({ pages: 2, wentOffline: true }));
    expect(await cut.getMeta(pullMarkKey('subjects'))).toBe('2000-01-01T00:00:00.000Z');
    expect((await cut.getAll('subjects')).length).toBe(100);
  });

  it('a catch-up over every store asks the first pages in a few requests, and each store gets what its own mark misses', async () => {
    quiet();
    const db = await openDatabase();
    const client = httpSyncClient(server.url, session.token);
    const engine = newEngine(db, { client });
    expect((await engine.syncAll()).failed).toEqual([]);
    const marks = await db.getMetaPrefix('lastSync_');

    // Written on the server since: a subject and a class of this school, and a subject of another.
    const subjectId = randomBytes(12).toString('hex');
    const classId = randomBytes(12).toString('hex');
    const elsewhere = randomBytes(12).toString('hex');
    await server.seedRecords('subjects', session.schoolId, [
      { id: subjectId, name: 'Catch-up Latin', type: 'GENERAL' },
    ]);
    await server.seedRecords('classes', session.schoolId, [{ id: classId, name: 'Catch-up class', classNum: 9 }]);
    await server.seedRecords('subjects', randomBytes(12).toString('hex'), [
      { id: elsewhere, name: 'Not ours', type: 'GENERAL' },
    ]);

    const requests: string[] = [];
    const query = client.query;
    client.query = ((options: Parameters<typeof query>[0]) => {
      requests.push(JSON.stringify(options.variables));
      return query(options);
    }) as typeof query;
    const result = await engine.syncAll();
    expect(result.failed).toEqual([]);
    expect(result.succeeded).toHaveLength(CONFIGS.length);
    expect(requests.length).toBeLessThan(CONFIGS.length / 4);
    // Each store asked from its own mark.
    for (const request of requests) {
      for (const input of Object.values(JSON.parse(request) as Record<string, { storeName: string; since: string }>)) {
        expect(input.since).toBe(marks[input.storeName]);
      }
    }
    expect(await db.get('subjects', subjectId)).toMatchObject({ name: 'Catch-up Latin' });
    expect(await db.get('classes', classId)).toMatchObject({ name: 'Catch-up class' });
    expect(await db.get('subjects', elsewhere)).toBeNull();
    const after = await db.getMetaPrefix('lastSync_');
    for (const { storeName } of CONFIGS)
      expect(Date.parse(after[storeName]!)).toBeGreaterThan(Date.parse(marks[storeName]!));
  });

  it('two computers editing one record: the later push becomes a CONFLICT in the change log', async () => {
    quiet();
    const first = await openDatabase();
    const second = await openDatabase();
    const firstEngine = newEngine(first);
    const secondEngine = newEngine(second);
    // A term names a session of the school: the server refuses one that names no such record.
    const sessionId = randomBytes(12).toString('hex');
    await server.seedRecords('sessions', session.schoolId, [{ id: sessionId, name: '2031/2032' }]);
    await first.put('terms', { id: `local_${Date.now()}_term`, name: 'First term', sessionId }, true);
    await firstEngine.syncOne('terms');
    await secondEngine.syncOne('terms');
    const term = (await second.getAll('terms')).find((t) => t.name === 'First term')!;
    const id = String(term.id);

    await new Promise((resolve) => setTimeout(resolve, 5));
    await first.put('terms', { ...(await first.get('terms', id)), name: 'Autumn term' }, true);
    await second.put('terms', { ...term, name: 'Harmattan term' }, true);
    expect(await firstEngine.syncOne('terms')).toBe(true);
    const conflicts = vi.fn();
    secondEngine.on('syncConflict', conflicts);
    await secondEngine.syncOne('terms');

    expect(conflicts).toHaveBeenCalledWith(expect.objectContaining({ store: 'terms', count: 1 }));
    const [failed] = await second.getSyncQueue('attention');
    expect(failed).toMatchObject({ recordId: id, status: 'failed', kind: 'CONFLICT' });
    expect(failed.serverCopy).toMatchObject({ name: 'Autumn term' });
  });
});
