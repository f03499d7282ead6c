/**
 * Pictures picked while offline, kept in the web view's own database until they can be uploaded.
 * Screens hold the picture's local key in place of a link meanwhile.
 */

export const OFFLINE_IMAGE_DB = 'mirevald_offline_images';
const DB_VERSION = 1;
const STORE = 'images';
export const LOCAL_IMAGE_PREFIX = 'local_img_';

export interface OfflineImage {
  key: string;
  blob: Blob;
  folder: string;
  createdAt: number;
  /** Set once the picture reached the server, so a later pass only has to place the link. */
  link?: string;
}

export const isLocalImageKey = (value: unknown): value is string =>
  typeof value === 'string' && value.startsWith(LOCAL_IMAGE_PREFIX);

function openStore(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(OFFLINE_IMAGE_DB, DB_VERSION);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(STORE)) request.result.createObjectStore(STORE, { keyPath: 'key' });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('Could not open the offline image store.'));
  });
}

/** Runs one request in a transaction and closes the database afterwards, whatever happens. */
async function withStore<T>(mode: IDBTransactionMode, run: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
  const db = await openStore();
  try {
    return await new Promise<T>((resolve, reject) => {
      const transaction = db.transaction(STORE, mode);
      const request = run(transaction.objectStore(STORE));
      let result: T;
      request.onsuccess = () => {
        result = request.result;
      };
      // Resolve on completion, so a write is durable before the caller goes on.
      transaction.oncomplete = () => resolve(result);
      transaction.onerror = () =>
        reject(transaction.error ?? request.error ?? new Error('Offline image store failed.'));
      transaction.onabort = () => reject(transaction.error ?? new Error('Offline image store aborted.'));
    });
  } finally {
    db.close();
  }
}

/** Keeps the picture and answers its new local key. */
export async function saveOfflineImage(blob: Blob, folder = 'general'): Promise<string> {
  const key = `${LOCAL_IMAGE_PREFIX}${crypto.randomUUID()}`;
  const record: OfflineImage = { key, blob, folder, createdAt: Date.now() };
  await withStore('readwrite', (store) => store.put(record));
  return key;
}

export async function getOfflineImage(key: string): Promise<OfflineImage | null> {
  return (await withStore<OfflineImage | undefined>('readonly', (store) => store.get(key))) ?? null;
}

/**
 * An object address of a stored picture, or null when the text is not a local key (no store is
 * opened then) or no picture has that key. The caller revokes the address when done with it.
 */
export async function resolveOfflineImage(key: unknown): Promise<string | null> {
  if (!isLocalImageKey(key)) return null;
  const record = await getOfflineImage(key);
  return record ? URL.createObjectURL(record.blob) : null;
}

export async function listOfflineImages(): Promise<OfflineImage[]> {
  return withStore<OfflineImage[]>('readonly', (store) => store.getAll());
}

export async function markOfflineImageUploaded(key: string, link: string): Promise<void> {
  const record = await getOfflineImage(key);
  if (record) await withStore('readwrite', (store) => store.put({ ...record, link }));
}

export async function removeOfflineImage(key: string): Promise<void> {
  await withStore('readwrite', (store) => store.delete(key));
}
