/**
 * A logo chosen offline and the school record that names it, once the computer is back online:
 * the server must get the record only with the picture's address, never the local key. The engine
 * and the real SQL bridge against the stand-in server.
 */
import { expect, it, vi } from 'vitest';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { Computer } from '../engine/testing/computer';
import { PICTURE_WAIT_REASON } from '../engine/pictureHold';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import type { OfflineImage } from './offlineImages';
import { uploadOfflineImages, type OfflineImageStore } from './offlineImageUploads';
import type { UploadAnswer } from './postMultipart';

const bridge = useBridgeDatabase();
let server: StandInServer;
let session: AdminSession;
useSignedInStandInServer((started) => ({ server, admin: session } = started));

const PNG = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 73, 72, 68, 82]);

async function newComputer(): Promise<Computer> {
  const db = bridge.newDatabase();
  await db.init({ dbName: bridge.freshName() });
  return new Computer(db, { serverUrl: server.url, token: session.token, schoolId: session.schoolId });
}

function memoryImages(initial: OfflineImage[]): OfflineImageStore {
  const kept = new Map(initial.map((image) => [image.key, { ...image }]));
  return {
    list: async () => [...kept.values()],
    markUploaded: async (key, link) => {
      kept.get(key)!.link = link;
    },
    remove: async (key) => {
      kept.delete(key);
    },
  };
}

async function postToServer(body: FormData, path: string): Promise<UploadAnswer> {
  const response = await fetch(server.url + path, {
    method: 'POST',
    body,
    headers: { authorization: `Bearer ${session.token}` },
  });
  return { ...((await response.json()) as UploadAnswer), ok: response.ok };
}

/** The school record as a computer that has never synced pulls it. */
async function schoolOnServer(): Promise<DataRecord> {
  const fresh = await newComputer();
  expect(await fresh.sync('school')).toBe(true);
  const [school] = await fresh.db.getAll('school');
  return school;
}

it("a school record naming a logo kept offline reaches the server only with the logo's address", async () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  const here = await newComputer();
  expect(await here.sync('school')).toBe(true);
  const [school] = await here.db.getAll('school');
  const key = `local_img_${globalThis.crypto.randomUUID()}`;
  const branding = { ...(school.branding as DataRecord), logo: key };
  await here.db.put('school', { ...school, branding }, true);

  // Back online before the picture went up: the record waits for it.
  await here.sync('school');
  expect(((await schoolOnServer()).branding as DataRecord).logo).not.toBe(key);
  const [held] = await here.openChanges('school');
  expect(held).toMatchObject({ status: 'pending', kind: 'DEFERRED', lastError: PICTURE_WAIT_REASON, sentCount: 0 });

  const images = memoryImages([{ key, blob: new Blob([PNG]), folder: 'logos', createdAt: Date.now() }]);
  const pass = await uploadOfflineImages({ db: here.db, images, post: postToServer, stores: ['school'] });
  expect(pass).toMatchObject({ uploaded: 1, recordsUpdated: 1, failed: 0 });
  await here.syncUntilQuiet('school');

  const logo = ((await schoolOnServer()).branding as DataRecord).logo as string;
  expect(logo).toMatch(new RegExp(`^${server.url}/uploads/logos/[0-9a-f]{32}\\.png$`));
  expect(await here.openChanges('school')).toEqual([]);
  const served = await fetch(logo);
  expect(new Uint8Array(await served.arrayBuffer())).toEqual(PNG);
});
