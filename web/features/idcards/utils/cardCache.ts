/**
 * The last known copy of everything a card needs (the card lists, the school's design, every
 * picture as a small data address) in the administrator's local database, so cards can be
 * previewed and printed without a connection. Rows are written clean: the cache is this computer's
 * own and is never sent to the server.
 */
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { withCardDefaults, type IdCardSettings } from './cardSettings';
import type { CardSchool, IdCard } from './cardText';
import { reducedImageUrl, safeImageUrl } from './imageAddress';

export const CARD_CACHE_STORE = 'id_card_cache';

export type CacheKind = 'cards' | 'staffCards' | 'settings' | 'image';
export type CardHolder = 'student' | 'staff';

export interface PictureOptions {
  maxSide: number;
  type: 'image/jpeg' | 'image/png';
  quality?: number;
}

export const PHOTO_OPTIONS: PictureOptions = Object.freeze({ maxSide: 600, type: 'image/jpeg', quality: 0.9 });
export const BRANDING_OPTIONS: PictureOptions = Object.freeze({ maxSide: 500, type: 'image/png' });

export interface CacheEntry {
  id: string;
  kind: CacheKind;
  url?: string | null;
  data?: unknown;
}

export interface SavedCards {
  cards: IdCard[];
  savedAt: string;
}

const entryId = (kind: CacheKind, key: string) => `${kind}:${key}`;

/** The entry, or nothing when it is missing, cannot be opened or cannot be read. */
export async function readCacheEntry(kind: CacheKind, key: string | null | undefined): Promise<CacheEntry | null> {
  if (!key) return null;
  try {
    const row = await DB.records.get(CARD_CACHE_STORE, entryId(kind, key));
    if (!row || row._decryptionFailed) return null;
    return row as unknown as CacheEntry;
  } catch {
    return null;
  }
}

/** Stores an entry clean; a failed write is only logged, since the cache is a copy of what the server has. */
export async function writeCacheEntry(
  kind: CacheKind,
  key: string | null | undefined,
  data: unknown,
  url: string | null = null,
): Promise<void> {
  if (!key) return;
  try {
    await DB.records.put(CARD_CACHE_STORE, { id: entryId(kind, key), kind, url, data }, false);
  } catch (error) {
    console.warn(`[cardCache] could not save ${kind}:${errorText(error)}`);
  }
}

const listKind = (who: CardHolder): CacheKind => (who === 'staff' ? 'staffCards' : 'cards');

/** The last card list saved for the school, or nothing when there is none or it is not a list. */
export async function loadSavedCards(schoolId: string, who: CardHolder): Promise<SavedCards | null> {
  const data = (await readCacheEntry(listKind(who), schoolId))?.data as Partial<SavedCards> | null | undefined;
  return data && Array.isArray(data.cards) ? (data as SavedCards) : null;
}

export async function saveCards(schoolId: string, cards: IdCard[], who: CardHolder): Promise<SavedCards> {
  const saved = { cards, savedAt: new Date().toISOString() };
  await writeCacheEntry(listKind(who), schoolId, saved);
  return saved;
}

export async function saveCardSettings(schoolId: string, settings: unknown): Promise<void> {
  await writeCacheEntry('settings', schoolId, withCardDefaults(settings));
}

/** The school's design as last saved here, with the defaults filled in; nothing when none was saved. */
export async function loadCardSettings(schoolId: string): Promise<IdCardSettings | null> {
  const entry = await readCacheEntry('settings', schoolId);
  return entry?.data && typeof entry.data === 'object' ? withCardDefaults(entry.data) : null;
}

/** Loads a picture and redraws it no larger than the options allow; nothing when it fails. */
function convertPicture(url: string, options: PictureOptions): Promise<string | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.crossOrigin = 'anonymous';
    image.onload = () => {
      try {
        const width = image.naturalWidth;
        const height = image.naturalHeight;
        if (!width || !height) return resolve(null);
        const scale = Math.min(1, options.maxSide / Math.max(width, height));
        const canvas = document.createElement('canvas');
        canvas.width = Math.max(1, Math.round(width * scale));
        canvas.height = Math.max(1, Math.round(height * scale));
        const context = canvas.getContext('2d');
        if (!context) return resolve(null);
        if (options.type === 'image/jpeg') {
          // JPEG has no transparency: what was see-through prints white, not black.
          context.fillStyle = '#ffffff';
          context.fillRect(0, 0, canvas.width, canvas.height);
        }
        context.drawImage(image, 0, 0, canvas.width, canvas.height);
        const data = canvas.toDataURL(options.type, options.quality);
        resolve(data.startsWith('data:image/') ? data : null);
      } catch {
        // A picture from a server that does not allow reading it back taints the canvas.
        resolve(null);
      }
    };
    image.onerror = () => resolve(null);
    image.src = url;
  });
}

async function fetchAndCache(url: string, options: PictureOptions, key: string): Promise<string | null> {
  const reduced = reducedImageUrl(url, options.maxSide);
  let data = await convertPicture(reduced, options);
  if (!data && reduced !== url) data = await convertPicture(url, options);
  if (!data) return null;
  await writeCacheEntry('image', key, data, url);
  return data;
}

// Within the running page each picture is asked for once at a time; a failure is forgotten.
const inFlight = new Map<string, Promise<string | null>>();

/** The picture as a data address: from the cache when its address has not changed, else fetched and cached. */
export function cachedImage(url: unknown, options: PictureOptions, key: string): Promise<string | null> {
  const address = safeImageUrl(url);
  if (!address) return Promise.resolve(null);
  const memoKey = `${key}|${address}`;
  const known = inFlight.get(memoKey);
  if (known) return known;
  const request = (async () => {
    const entry = await readCacheEntry('image', key);
    if (entry && entry.url === address && typeof entry.data === 'string') return entry.data;
    return fetchAndCache(address, options, key);
  })().then(
    (data) => {
      if (!data) inFlight.delete(memoKey);
      return data;
    },
    () => {
      inFlight.delete(memoKey);
      return null;
    },
  );
  inFlight.set(memoKey, request);
  return request;
}

export type BrandingName = 'logo' | 'signature' | 'stamp';

export interface WantedPicture {
  key: string;
  url: string | null;
  options: PictureOptions;
}

/** The school's three branding pictures, each under its own key. */
export function brandingImages(school: CardSchool | null | undefined): Array<WantedPicture & { name: BrandingName }> {
  const owner = school?.id || 'school';
  return (['logo', 'signature', 'stamp'] as const).map((name) => ({
    name,
    key: `${name}:${owner}`,
    url: safeImageUrl(school?.branding?.[name]),
    options: BRANDING_OPTIONS,
  }));
}

const photoPrefix = (who: CardHolder) => (who === 'staff' ? 'staffPhoto:' : 'photo:');
export const photoKey = (card: Pick<IdCard, 'id'>, who: CardHolder) => `${photoPrefix(who)}${card.id}`;
const BRANDING_PREFIXES = ['logo:', 'signature:', 'stamp:'];

export interface PrefetchOptions {
  cards: readonly IdCard[];
  school: CardSchool | null | undefined;
  who: CardHolder;
  onProgress?: (done: number, total: number) => void;
  isCancelled?: () => boolean;
}

const PREFETCH_WORKERS = 3;

/** Which pictures are cached now, from which address, without opening a single one. */
async function cachedAddresses(): Promise<Map<string, string | null>> {
  try {
    const rows = await DB.records.plainColumns(CARD_CACHE_STORE, ['id', 'url'], {
      clause: 'kind = ?',
      params: ['image'],
    });
    return new Map(rows.map((row) => [String(row.id).slice('image:'.length), (row.url as string | null) ?? null]));
  } catch {
    return new Map();
  }
}

/**
 * Brings every picture the cards need into the cache, drops the ones no card or branding entry
 * needs any more, and answers how many could not be saved.
 */
export async function prefetchCardImages({
  cards,
  school,
  who,
  onProgress,
  isCancelled = () => false,
}: PrefetchOptions): Promise<number> {
  const cached = await cachedAddresses();
  const wanted: WantedPicture[] = [
    ...brandingImages(school),
    ...cards
      .filter((card) => !!card.cardText)
      .map((card) => ({ key: photoKey(card, who), url: safeImageUrl(card.image), options: PHOTO_OPTIONS })),
  ].filter((picture) => picture.url !== null);

  const wantedKeys = new Set(wanted.map((p) => p.key));
  const ours = [photoPrefix(who), ...BRANDING_PREFIXES];
  const stale = [...cached.keys()].filter((key) => ours.some((p) => key.startsWith(p)) && !wantedKeys.has(key));
  if (stale.length > 0) {
    try {
      await DB.records.removeMany(
        CARD_CACHE_STORE,
        stale.map((key) => entryId('image', key)),
      );
    } catch (error) {
      console.warn('[cardCache] could not remove old pictures:', errorText(error));
    }
  }

  const toFetch = wanted.filter((p) => cached.get(p.key) !== p.url);
  let next = 0;
  let done = 0;
  let failures = 0;
  const worker = async () => {
    while (next < toFetch.length && !isCancelled()) {
      const picture = toFetch[next++];
      const data = await cachedImage(picture.url, picture.options, picture.key);
      if (!data) failures++;
      done++;
      if (!isCancelled()) onProgress?.(done, toFetch.length);
    }
  };
  await Promise.all(Array.from({ length: Math.min(PREFETCH_WORKERS, toFetch.length) }, worker));
  return failures;
}
