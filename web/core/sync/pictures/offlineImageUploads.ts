/**
 * Uploads the pictures that were kept on this computer while offline and puts their links in
 * place of the local keys in every record that holds one. Each record change is queued like any
 * local edit, so the server learns of the new link at the next push.
 */
import { isViewStore, STORE_MAP } from '@/core/data/storeMap';
import { postMultipart, uploadedLink, type UploadAnswer } from './postMultipart';
import {
  LOCAL_IMAGE_PREFIX,
  listOfflineImages,
  markOfflineImageUploaded,
  removeOfflineImage,
  type OfflineImage,
} from './offlineImages';

type Row = Record<string, unknown>;

/** What the pass needs of the local database. */
export interface ImageRecordStore {
  getAll(storeName: string): Promise<Row[]>;
  put(storeName: string, record: Row, offline?: boolean): Promise<unknown>;
}

export interface OfflineImageStore {
  list(): Promise<OfflineImage[]>;
  markUploaded(key: string, link: string): Promise<void>;
  remove(key: string): Promise<void>;
}

export interface UploadPassDeps {
  db: ImageRecordStore;
  images?: OfflineImageStore;
  post?: (body: FormData, path: string) => Promise<UploadAnswer>;
  /** The stores searched for keys; every table under its own name by default. */
  stores?: readonly string[];
}

export interface UploadPassResult {
  uploaded: number;
  recordsUpdated: number;
  removed: number;
  failed: number;
}

const browserImages: OfflineImageStore = {
  list: listOfflineImages,
  markUploaded: markOfflineImageUploaded,
  remove: removeOfflineImage,
};

/**
 * Every table that holds its own rows, once, under the name the sync engine sends its changes
 * by. A change is queued under the store name it is written through and the engine sends only
 * the names it syncs: the administrator syncs the school record as "school", so a link written
 * through "schools" would stay on this computer for good.
 */
export function searchedStores(synced: readonly string[] = []): string[] {
  const byTable = new Map<string, string>();
  for (const [name, [table]] of STORE_MAP) {
    if (isViewStore(name)) continue;
    const chosen = byTable.get(table);
    if (chosen === undefined || (!synced.includes(chosen) && (synced.includes(name) || name === table)))
      byTable.set(table, name);
  }
  return [...byTable.values()];
}

/** The value with every key replaced by its link, or the same value when it holds none. */
function replaceKeys(value: unknown, links: ReadonlyMap<string, string>): unknown {
  if (typeof value === 'string') {
    if (!value.includes(LOCAL_IMAGE_PREFIX)) return value;
    let replaced = value;
    for (const [key, link] of links) replaced = replaced.split(key).join(link);
    return replaced;
  }
  if (Array.isArray(value)) {
    const items = value.map((item) => replaceKeys(item, links));
    return items.some((item, i) => item !== value[i]) ? items : value;
  }
  if (value && typeof value === 'object') {
    let changed = false;
    const copy: Row = {};
    for (const [field, inner] of Object.entries(value)) {
      copy[field] = replaceKeys(inner, links);
      if (copy[field] !== inner) changed = true;
    }
    return changed ? copy : value;
  }
  return value;
}

/** The fields of a record that change when keys become links, with the record's id. */
export function linkedFields(record: Row, links: ReadonlyMap<string, string>): Row | null {
  const changes: Row = {};
  for (const [field, value] of Object.entries(record)) {
    const replaced = replaceKeys(value, links);
    if (replaced !== value) changes[field] = replaced;
  }
  return Object.keys(changes).length ? { id: record.id, ...changes } : null;
}

/** `value` with every key of `links` replaced by its link; the same value when it holds none. */
export function withImageLinks<T>(value: T, links: ReadonlyMap<string, string>): T {
  return links.size === 0 ? value : (replaceKeys(value, links) as T);
}

const KEY_IN_TEXT = new RegExp(`${LOCAL_IMAGE_PREFIX}[A-Za-z0-9-]+`, 'g');

function collectKeys(value: unknown, found: Set<string>): void {
  if (typeof value === 'string') {
    if (value.includes(LOCAL_IMAGE_PREFIX)) for (const [key] of value.matchAll(KEY_IN_TEXT)) found.add(key);
  } else if (Array.isArray(value)) {
    for (const item of value) collectKeys(item, found);
  } else if (value && typeof value === 'object') {
    for (const inner of Object.values(value)) collectKeys(inner, found);
  }
}

/**
 * The local keys a value holds anywhere (a field, a list, a nested object, or inside a text such
 * as rich text), each once. A value without any costs one walk and no allocation beyond the set.
 */
export function localImageKeys(value: unknown): string[] {
  const found = new Set<string>();
  collectKeys(value, found);
  return [...found];
}

async function uploadOne(image: OfflineImage, post: NonNullable<UploadPassDeps['post']>): Promise<string | null> {
  const body = new FormData();
  body.append('image', image.blob, image.blob instanceof File && image.blob.name ? image.blob.name : 'image.jpg');
  body.append('folder', image.folder || 'general');
  return uploadedLink(await post(body, '/image'));
}

/**
 * The links of the pictures that reached the server while this page runs. A form opened before
 * its picture was placed keeps the key it was given (the user's value outranks the record's), so a
 * later save of it must still find the link once the stored picture is gone.
 */
const placedLinks = new Map<string, string>();

/** Uploads under way, by key: the pass and a save that meet on one picture share its upload. */
const uploading = new Map<string, Promise<string | null>>();

/**
 * The link of a stored picture: the one remembered from an earlier upload, else a new upload,
 * remembered at once so a pass or save cut short later never uploads the same picture twice.
 * A save that comes while the pass is uploading the same picture waits for that upload instead of
 * starting its own. Null when the upload fails.
 */
function linkOf(
  image: OfflineImage,
  images: OfflineImageStore,
  post: NonNullable<UploadPassDeps['post']>,
): Promise<string | null> {
  const known = image.link ?? placedLinks.get(image.key);
  if (known) {
    placedLinks.set(image.key, known);
    return Promise.resolve(known);
  }
  let upload = uploading.get(image.key);
  if (!upload) {
    upload = (async () => {
      const link = await uploadOne(image, post).catch(() => null);
      if (!link) return null;
      await images.markUploaded(image.key, link);
      placedLinks.set(image.key, link);
      return link;
    })().finally(() => uploading.delete(image.key));
    uploading.set(image.key, upload);
  }
  return upload;
}

export interface KeyUploadDeps {
  images?: OfflineImageStore;
  post?: UploadPassDeps['post'];
}

/**
 * Uploads the stored pictures of `keys` for a record about to be saved online and answers each
 * key's link (a picture placed and dropped earlier in this run answers the link it got). Null when
 * any of them cannot be had (a failed upload, or no picture and no link): the record must then keep
 * its keys and wait for the pass. The pictures stay stored, marked with their links, so the pass
 * can still place a link in other records holding the same key before it removes them.
 */
export async function uploadImagesOf(
  keys: readonly string[],
  { images = browserImages, post = postMultipart }: KeyUploadDeps = {},
): Promise<Map<string, string> | null> {
  const links = new Map<string, string>();
  if (keys.length === 0) return links;
  const stored = new Map((await images.list()).map((image) => [image.key, image]));
  for (const key of keys) {
    const image = stored.get(key);
    const link = image ? await linkOf(image, images, post) : (placedLinks.get(key) ?? null);
    if (!link) return null;
    links.set(key, link);
  }
  return links;
}

/**
 * One pass: upload what is not uploaded yet, place every link, and only then drop the stored
 * pictures. A picture whose upload fails, or any store that cannot be searched, keeps the
 * pictures for the next pass: a link is never lost before it is in place.
 */
export async function uploadOfflineImages({
  db,
  images = browserImages,
  post = postMultipart,
  stores = searchedStores(),
}: UploadPassDeps): Promise<UploadPassResult> {
  const result: UploadPassResult = { uploaded: 0, recordsUpdated: 0, removed: 0, failed: 0 };
  const pending = await images.list();
  if (pending.length === 0) return result;

  const links = new Map<string, string>();
  for (const image of pending) {
    const uploadedBefore = Boolean(image.link);
    const link = await linkOf(image, images, post);
    if (!link) {
      result.failed += 1;
      continue;
    }
    if (!uploadedBefore) result.uploaded += 1;
    links.set(image.key, link);
  }
  if (links.size === 0) return result;

  let searchedAll = true;
  for (const store of stores) {
    try {
      for (const record of await db.getAll(store)) {
        const changes = linkedFields(record, links);
        if (!changes) continue;
        await db.put(store, changes, true);
        result.recordsUpdated += 1;
      }
    } catch (error) {
      searchedAll = false;
      console.error(`[offlineImageUploads] could not place links in ${store}:`, error);
    }
  }
  if (!searchedAll) return result;
  for (const key of links.keys()) {
    await images.remove(key);
    result.removed += 1;
  }
  return result;
}
