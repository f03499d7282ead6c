import { IDBFactory, IDBKeyRange } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi, beforeAll } from 'vitest';
import {
  isLocalImageKey,
  listOfflineImages,
  markOfflineImageUploaded,
  removeOfflineImage,
  resolveOfflineImage,
  saveOfflineImage,
} from './offlineImages';

// Files of a worker share modules, so the auto-installing import ran only for the first of them, in
// a global that a later file's environment no longer has: each file installs its own store.
beforeAll(() => {
  Object.assign(globalThis, { indexedDB: new IDBFactory(), IDBKeyRange });
});

afterEach(async () => {
  for (const image of await listOfflineImages()) await removeOfflineImage(image.key);
  vi.restoreAllMocks();
});

describe('offline image store', () => {
  it('keeps a picture under a new local key and gives it back by that key', async () => {
    const blob = new Blob(['picture bytes'], { type: 'image/png' });
    const key = await saveOfflineImage(blob, 'logos');
    expect(key).toMatch(/^local_img_[0-9a-f-]{36}$/);
    const [stored] = await listOfflineImages();
    expect(stored).toMatchObject({ key, folder: 'logos' });
    expect(await stored.blob.text()).toBe('picture bytes');

    const address = await resolveOfflineImage(key);
    expect(address).toMatch(/^blob:/);
    URL.revokeObjectURL(address!);
  });

  it('files a picture without a folder under "general" and makes distinct keys', async () => {
    const a = await saveOfflineImage(new Blob(['a']));
    const b = await saveOfflineImage(new Blob(['b']));
    expect(a).not.toBe(b);
    expect((await listOfflineImages()).map((i) => i.folder)).toEqual(['general', 'general']);
  });

  it('remembers the link of an uploaded picture until it is removed', async () => {
    const key = await saveOfflineImage(new Blob(['a']));
    await markOfflineImageUploaded(key, 'http://s/uploads/general/a.png');
    expect((await listOfflineImages())[0].link).toBe('http://s/uploads/general/a.png');
    await removeOfflineImage(key);
    expect(await resolveOfflineImage(key)).toBeNull();
  });

  it.each(['http://s/uploads/general/a.png', '', null, 42])(
    'resolves %j to nothing without opening the store',
    async (value) => {
      const open = vi.spyOn(indexedDB, 'open');
      expect(await resolveOfflineImage(value)).toBeNull();
      expect(open).not.toHaveBeenCalled();
      expect(isLocalImageKey(value)).toBe(false);
    },
  );
});
