import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { OfflineImage } from './offlineImages';
import {
  linkedFields,
  localImageKeys,
  searchedStores,
  uploadImagesOf,
  uploadOfflineImages,
  type OfflineImageStore,
} from './offlineImageUploads';
import { adminSyncConfigs, teacherSyncConfigs } from '@/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '@/core/sync/documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '@/core/sync/documents/listDocuments';
import { TEACHER_SYNC_DOCUMENTS } from '@/core/sync/documents/teacherSyncDocuments';
import { tableOfStore } from '@/core/data/storeMap';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { openUnlocked, student } from '@/core/data/testing/unlockedDatabase';

// Fresh keys for every test: a link placed in this run is remembered by key, as it is in the app.
let KEY_A: string;
let KEY_B: string;
beforeEach(() => {
  KEY_A = `local_img_${crypto.randomUUID()}`;
  KEY_B = `local_img_${crypto.randomUUID()}`;
});

function memoryImages(initial: OfflineImage[]): OfflineImageStore & { kept: Map<string, OfflineImage> } {
  const kept = new Map(initial.map((image) => [image.key, { ...image }]));
  return {
    kept,
    list: async () => [...kept.values()],
    markUploaded: async (key, link) => {
      kept.get(key)!.link = link;
    },
    remove: async (key) => {
      kept.delete(key);
    },
  };
}

const image = (key: string, extra: Partial<OfflineImage> = {}): OfflineImage => ({
  key,
  blob: new Blob(['x']),
  folder: 'students',
  createdAt: 1,
  ...extra,
});
const okPost = (link: string) => vi.fn(async () => ({ ok: true, link }));

describe('linkedFields', () => {
  it('replaces keys wherever they sit and leaves a record without keys alone', () => {
    const links = new Map([[KEY_A, 'http://s/a.png']]);
    expect(
      linkedFields(
        {
          id: '1',
          image: KEY_A,
          gallery: [KEY_A, 'http://x'],
          branding: { logo: KEY_A },
          note: `<img src="${KEY_A}">`,
        },
        links,
      ),
    ).toEqual({
      id: '1',
      image: 'http://s/a.png',
      gallery: ['http://s/a.png', 'http://x'],
      branding: { logo: 'http://s/a.png' },
      note: '<img src="http://s/a.png">',
    });
    expect(linkedFields({ id: '2', image: 'http://x', count: 3 }, links)).toBeNull();
  });
});

describe('localImageKeys', () => {
  it('finds each key once, in fields, lists, nested objects and inside text, and nothing in a record without one', () => {
    const record = {
      id: '1',
      image: KEY_A,
      gallery: [KEY_A, { note: `<p><img src="${KEY_B}"></p>` }],
      count: 3,
      gone: null,
    };
    expect(localImageKeys(record)).toEqual([KEY_A, KEY_B]);
    expect(localImageKeys({ id: 'local_17_ab', image: 'http://s/a.png', when: new Date(0) })).toEqual([]);
  });
});

describe('searchedStores', () => {
  const adminStores = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS).map((c) => c.storeName);
  const teacherStores = teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS, LIST_DOCUMENTS).map((c) => c.storeName);

  it.each([
    { engine: 'no engine', synced: [] as string[], schoolStore: 'schools' },
    { engine: "the administrator's engine", synced: adminStores, schoolStore: 'school' },
    { engine: "a teacher's engine", synced: teacherStores, schoolStore: 'schools' },
  ])('with $engine searches every table once, the school table as "$schoolStore"', ({ synced, schoolStore }) => {
    const stores = searchedStores(synced);
    const tables = stores.map(tableOfStore);
    expect(new Set(tables).size).toBe(tables.length);
    expect(stores).toContain(schoolStore);
    expect(stores).toEqual(expect.arrayContaining(['students', 'facilities', 'non_teaching_staff']));
    expect(stores).not.toContain('students_with_class');
  });
});

describe('uploadOfflineImages with stand-ins', () => {
  it('keeps a picture whose upload fails (a 200 without a link counts as failed) and touches no record', async () => {
    const images = memoryImages([image(KEY_A)]);
    const db = { getAll: vi.fn(async () => [{ id: '1', image: KEY_A }]), put: vi.fn(async () => true) };
    const result = await uploadOfflineImages({
      db,
      images,
      post: vi.fn(async () => ({ ok: true })),
      stores: ['students'],
    });
    expect(result).toMatchObject({ uploaded: 0, failed: 1, removed: 0 });
    expect(db.put).not.toHaveBeenCalled();
    expect(images.kept.has(KEY_A)).toBe(true);
  });

  it('keeps the pictures, with their links, when a store cannot be searched, and does not upload them again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const images = memoryImages([image(KEY_A)]);
    const post = okPost('http://s/a.png');
    const failing = { getAll: vi.fn(async () => Promise.reject(new Error('locked'))), put: vi.fn(async () => true) };
    await uploadOfflineImages({ db: failing, images, post, stores: ['students'] });
    expect(images.kept.get(KEY_A)?.link).toBe('http://s/a.png');

    const db = { getAll: vi.fn(async () => [{ id: '1', image: KEY_A }]), put: vi.fn(async () => true) };
    const result = await uploadOfflineImages({ db, images, post, stores: ['students'] });
    expect(post).toHaveBeenCalledTimes(1);
    expect(db.put).toHaveBeenCalledWith('students', { id: '1', image: 'http://s/a.png' }, true);
    expect(result).toMatchObject({ uploaded: 0, recordsUpdated: 1, removed: 1 });
    expect(images.kept.size).toBe(0);
  });

  it('posts the picture with its folder to /image', async () => {
    const post = okPost('http://s/a.png');
    await uploadOfflineImages({
      db: { getAll: async () => [], put: async () => true },
      images: memoryImages([image(KEY_A)]),
      post,
      stores: [],
    });
    const [body, path] = post.mock.calls[0] as unknown as [FormData, string];
    expect(path).toBe('/image');
    expect(body.get('folder')).toBe('students');
    expect((body.get('image') as File).name).toBe('image.jpg');
  });

  it('uploads a picture once when a save asks for it while the pass is uploading it', async () => {
    const key = KEY_A;
    const images = memoryImages([image(key)]);
    let release!: () => void;
    const released = new Promise<void>((resolve) => (release = resolve));
    const post = vi.fn(async () => {
      await released;
      return { ok: true, link: 'http://s/c.png' };
    });
    const db = { getAll: vi.fn(async () => [{ id: '1', image: key }]), put: vi.fn(async () => true) };

    const pass = uploadOfflineImages({ db, images, post, stores: ['students'] });
    await vi.waitFor(() => expect(post).toHaveBeenCalledTimes(1));
    const save = uploadImagesOf([key], { images, post });
    release();

    expect(await save).toEqual(new Map([[key, 'http://s/c.png']]));
    expect(await pass).toMatchObject({ uploaded: 1, recordsUpdated: 1, removed: 1 });
    expect(post).toHaveBeenCalledTimes(1);
  });
});

describe('uploadOfflineImages over the local database', () => {
  const bridge = useBridgeDatabase();

  it('puts the links into encrypted and plain records through queued changes', async () => {
    const { db } = await openUnlocked(bridge);
    const pupil = student({ image: KEY_A });
    await db.put('students', pupil, true);
    const facility = { id: randomServerId(), name: 'Lab', images: ['http://s/uploads/facilities/old.png', KEY_B] };
    await db.put('facilities', facility, false);
    const untouched = student();
    await db.put('students', untouched, false);

    const offline = memoryImages([image(KEY_A), image(KEY_B, { folder: 'facilities' })]);
    const post = vi.fn(async (body: FormData) => ({
      ok: true,
      link: `http://s/uploads/${body.get('folder')}/${randomServerId()}.png`,
    }));
    const result = await uploadOfflineImages({ db, images: offline, post, stores: ['students', 'facilities'] });

    expect(result).toMatchObject({ uploaded: 2, recordsUpdated: 2, removed: 2, failed: 0 });
    const storedPupil = await db.get('students', pupil.id);
    expect(storedPupil).toMatchObject({ firstName: 'Ada', address: pupil.address, isDirty: true });
    expect(storedPupil!.image).toMatch(/^http:\/\/s\/uploads\/students\//);
    const images = (await db.get('facilities', facility.id))!.images as string[];
    expect(images[0]).toBe('http://s/uploads/facilities/old.png');
    expect(images[1]).toMatch(/^http:\/\/s\/uploads\/facilities\/[0-9a-f]{24}\.png$/);
    expect((await db.get('students', untouched.id))!.isDirty).toBeFalsy();

    const queued = await db.getPendingChanges('facilities');
    expect(queued).toHaveLength(1);
    expect(queued[0]).toMatchObject({ recordId: facility.id });
    expect(JSON.stringify(queued[0].payload)).toContain('/uploads/facilities/');
    const pupilChanges = await db.getPendingChanges('students');
    expect(pupilChanges).toHaveLength(1);
    expect(JSON.stringify(pupilChanges[0].payload)).not.toContain('local_img_');
    expect(offline.kept.size).toBe(0);
  });

  it("queues the school record's link under the name the administrator's engine sends", async () => {
    const { db } = await openUnlocked(bridge);
    const school = {
      id: randomServerId(),
      name: 'Demo College',
      email: 'office@demo.test',
      branding: { logo: KEY_A, themeColor: '#112233' },
    };
    await db.put('school', school, false);
    const synced = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS).map((c) => c.storeName);

    const result = await uploadOfflineImages({
      db,
      images: memoryImages([image(KEY_A, { folder: 'school' })]),
      post: okPost('http://s/uploads/school/a.png'),
      stores: searchedStores(synced),
    });

    expect(result).toMatchObject({ uploaded: 1, recordsUpdated: 1, removed: 1 });
    expect((await db.get('school', school.id))!.branding).toEqual({
      logo: 'http://s/uploads/school/a.png',
      themeColor: '#112233',
    });
    const queued = await db.getPendingChanges('school');
    expect(queued).toHaveLength(1);
    expect(queued[0].payload).toMatchObject({ branding: { logo: 'http://s/uploads/school/a.png' } });
    expect(await db.getPendingChanges('schools')).toEqual([]);
  });
});
