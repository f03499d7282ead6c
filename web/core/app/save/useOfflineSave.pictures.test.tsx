// Online saves of records that still name a picture picked offline by its local key. The
// pictures sit in a fake IndexedDB; Node's Blob and FormData are kept (jsdom's Blob does not
// survive the store's structured clone), so the document comes from jsdom by hand.
import { IDBFactory, IDBKeyRange } from 'fake-indexeddb';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi, beforeAll } from 'vitest';
import { listOfflineImages, removeOfflineImage, saveOfflineImage } from '@/core/sync/pictures/offlineImages';

// Files of a worker share modules, so the auto-installing import ran only for the first of them, in
// a global that a later file's environment no longer has: each file installs its own store.
beforeAll(() => {
  Object.assign(globalThis, { indexedDB: new IDBFactory(), IDBKeyRange });
});

const db = vi.hoisted(() => ({
  put: vi.fn(),
  bulkPut: vi.fn(),
  remove: vi.fn(),
  background: { getAll: vi.fn(), put: vi.fn() },
  encryptedStores: new Set<string>(),
  isOpen: () => false,
}));
const post = vi.hoisted(() => vi.fn());
vi.mock('@/core/data/DB', () => ({ DB: db }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
vi.mock('@/core/sync/pictures/postMultipart', async (original) => ({
  ...(await original<object>()),
  postMultipart: post,
}));

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { useOfflineSave } = await import('./useOfflineSave');

const SUFFIX = " — offline, will sync when you're back online";
const SERVER_ID = 'a'.repeat(24);

function renderSave() {
  const { store } = createAppStore({
    writer: { put: async () => {}, remove: async () => {} } as never,
    clearDerivedKey: () => {},
  });
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
  const { result } = renderHook(() => useOfflineSave({ store: 'teachers' }), { wrapper });
  const toast = () => {
    const { result: kind, message } = store.getState().notification;
    return { kind, message };
  };
  return { hook: () => result.current, toast };
}

beforeEach(() => {
  vi.clearAllMocks();
  db.put.mockResolvedValue(true);
  db.bulkPut.mockResolvedValue(true);
  db.background.getAll.mockResolvedValue([]);
  db.background.put.mockResolvedValue(true);
});

afterEach(async () => {
  for (const image of await listOfflineImages()) await removeOfflineImage(image.key);
});

describe('save online with a picture picked offline', () => {
  const LINK = 'http://s/uploads/teachers/a.png';
  const answers = (...links: Array<string | null>) => {
    for (const link of links) post.mockResolvedValueOnce(link ? { ok: true, link } : { message: 'Upload refused' });
  };
  /** A mutation that answers the input it was given as the server's copy. */
  const echo = (input: Record<string, unknown>) =>
    vi.fn(async (withLinks: <T>(value: T) => T) => ({ data: { updateTeacher: withLinks(input) } }));
  const pick = (data: unknown) => (data as { updateTeacher: { id: string } }).updateTeacher;

  it('uploads it first, sends the link in place of the key, and drops the kept picture only after the save', async () => {
    const key = await saveOfflineImage(new Blob(['photo']), 'teachers');
    const record = { id: SERVER_ID, phone: '0800', image: key, documents: [{ name: 'ID', url: key }] };
    answers(LINK);
    const { hook, toast } = renderSave();
    const mutate = echo(record);

    const saved = await act(() =>
      hook().save({ mutate, pickRecord: pick, localRecord: record, successMessage: 'Profile updated' }),
    );

    const sent = { ...record, image: LINK, documents: [{ name: 'ID', url: LINK }] };
    expect(saved).toEqual(sent);
    expect(post).toHaveBeenCalledTimes(1);
    const [body, path] = post.mock.calls[0] as [FormData, string];
    expect([path, body.get('folder')]).toEqual(['/image', 'teachers']);
    expect(db.put).toHaveBeenCalledWith('teachers', sent, false);
    expect(toast()).toEqual({ kind: 'success', message: 'Profile updated' });
    await waitFor(async () => expect(await listOfflineImages()).toEqual([]));
  });

  it('saves offline with the key when the upload fails, keeping the picture for the pass', async () => {
    const key = await saveOfflineImage(new Blob(['photo']), 'teachers');
    const record = { id: SERVER_ID, image: key };
    answers(null);
    const { hook, toast } = renderSave();
    const mutate = vi.fn();

    const saved = await act(() =>
      hook().save({ mutate, pickRecord: pick, localRecord: record, successMessage: 'Profile updated' }),
    );

    expect(saved).toBe(record);
    expect(mutate).not.toHaveBeenCalled();
    expect(db.put).toHaveBeenCalledWith('teachers', record, true);
    expect(toast()).toEqual({ kind: 'success', message: `Profile updated${SUFFIX}` });
    expect(await listOfflineImages()).toEqual([expect.objectContaining({ key, folder: 'teachers' })]);
    expect((await listOfflineImages())[0].link).toBeUndefined();
  });

  it('keeps the uploaded picture when the server refuses the record, and a retry sends the same link without uploading again', async () => {
    const key = await saveOfflineImage(new Blob(['photo']), 'teachers');
    const record = { id: SERVER_ID, image: key };
    answers(LINK);
    const { hook } = renderSave();

    const refused = await act(() =>
      hook().save({ mutate: async () => ({ errors: [{ message: 'Phone is invalid' }] }), localRecord: record }),
    );
    expect(refused).toBe(false);
    expect(await listOfflineImages()).toEqual([expect.objectContaining({ key, link: LINK })]);

    const mutate = echo(record);
    await act(() => hook().save({ mutate, pickRecord: pick, localRecord: record }));
    expect(await mutate.mock.results[0].value).toEqual({ data: { updateTeacher: { id: SERVER_ID, image: LINK } } });
    expect(post).toHaveBeenCalledTimes(1);
    await waitFor(async () => expect(await listOfflineImages()).toEqual([]));

    // A form opened before still holds the key once the picture is gone: it is saved with the link.
    const again = echo(record);
    await act(() => hook().save({ mutate: again, pickRecord: pick, localRecord: record }));
    expect(await again.mock.results[0].value).toEqual({ data: { updateTeacher: { id: SERVER_ID, image: LINK } } });
    expect(post).toHaveBeenCalledTimes(1);
  });

  it('goes offline for a key whose picture is not kept here, rather than send it', async () => {
    const record = { id: SERVER_ID, image: 'local_img_00000000-0000-4000-8000-00000000dead' };
    const { hook } = renderSave();
    const mutate = vi.fn();
    await act(() => hook().save({ mutate, localRecord: record }));
    expect(mutate).not.toHaveBeenCalled();
    expect(db.put).toHaveBeenCalledWith('teachers', record, true);
  });

  it('leaves a record without keys alone: no upload and no look into the picture store', async () => {
    const open = vi.spyOn(indexedDB, 'open');
    const { hook } = renderSave();
    const record = { id: SERVER_ID, image: 'http://s/uploads/teachers/old.png', note: 'local_ids are not pictures' };
    const mutate = echo(record);
    await act(() => hook().save({ mutate, pickRecord: pick, localRecord: record }));
    expect(await mutate.mock.results[0].value).toEqual({ data: { updateTeacher: record } });
    expect(post).not.toHaveBeenCalled();
    expect(open).not.toHaveBeenCalled();
    open.mockRestore();
  });

  it('saveMany: uploads the pictures of all items before sending any, or queues them all when one fails', async () => {
    const [a, b] = [await saveOfflineImage(new Blob(['a'])), await saveOfflineImage(new Blob(['b']))];
    const items = [
      { id: 'a'.repeat(24), image: a },
      { id: 'b'.repeat(24), image: b },
    ];
    answers(LINK, null);
    const { hook } = renderSave();
    const mutateOne = vi.fn();
    const queued = await act(() => hook().saveMany({ items, mutateOne, localRecordFor: (item) => item }));
    expect(queued).toEqual({ succeeded: items, failed: [] });
    expect(mutateOne).not.toHaveBeenCalled();
    expect(db.bulkPut).toHaveBeenCalledWith('teachers', items, true);

    answers('http://s/uploads/general/b.png');
    const sent: unknown[] = [];
    const result = await act(() =>
      hook().saveMany({
        items,
        mutateOne: async (item, withLinks) => ({ data: sent.push(withLinks(item)) }),
        localRecordFor: (item) => item,
      }),
    );
    expect(result).toEqual({ succeeded: items, failed: [] });
    // The first picture was uploaded by the attempt before and is not posted again.
    expect(post).toHaveBeenCalledTimes(3);
    expect(sent).toEqual([
      { id: 'a'.repeat(24), image: LINK },
      { id: 'b'.repeat(24), image: 'http://s/uploads/general/b.png' },
    ]);
    await waitFor(async () => expect(await listOfflineImages()).toEqual([]));
  });
});
