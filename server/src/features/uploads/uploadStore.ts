import { createHmac, randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DOCUMENT_KINDS, guardCsvText, type DocumentKind } from '@qen/contract';
import { CONTENT_TYPES, type PictureKind } from './pictures.js';

/** What a stored file is: a picture, a drawn signature or a document; also its name's extension. */
export type StoredKind = PictureKind | 'svg' | DocumentKind;

const isDocument = (kind: StoredKind): kind is DocumentKind => kind in DOCUMENT_KINDS;

/** Where uploaded files live, and the public path each is served under. */
export const UPLOADS_PATH = '/uploads/';

/** The file holding the secret of content names; its leading dot keeps it out of the folder pattern. */
const NAME_KEY_FILE = '.name-key';

const FOLDER = /^[a-z0-9][a-z0-9_-]{0,39}$/;
const FILE = /^[0-9a-f]{32}\.(png|jpeg|webp|svg|pdf|docx|xlsx|csv)$/;

/** A folder name the page may ask for; anything else is filed under "general". */
export function uploadFolder(requested: unknown): string {
  const text = typeof requested === 'string' ? requested.trim().toLowerCase() : '';
  return FOLDER.test(text) ? text : 'general';
}

export interface StoredFile {
  bytes: Buffer;
  kind: StoredKind;
  contentType: string;
  /** Documents are files to open or save, pictures are shown in place. */
  document: boolean;
}

/**
 * Uploaded files on disk under `<data>/uploads/<folder>/<random>.<kind>`. Names are random and
 * checked against a strict pattern when read, so no request can reach outside the folder. A
 * server kept in memory gets a temporary folder that `dispose` removes.
 */
export class UploadStore {
  readonly dir: string;
  private readonly temporary: boolean;
  private key: Buffer | null = null;

  constructor(dataDir: string | null) {
    this.temporary = dataDir === null;
    this.dir = dataDir === null ? mkdtempSync(join(tmpdir(), 'qen-uploads-')) : join(dataDir, 'uploads');
    mkdirSync(this.dir, { recursive: true, mode: 0o700 });
  }

  /**
   * Stores the bytes and answers the public path, e.g. "/uploads/general/ab….png". With an
   * `owner` (the uploader's id) the name is worked out from the owner and the content, so the
   * same file sent again by the same person (a retry after a lost answer) answers the stored
   * copy's path instead of storing it twice. The names stay unguessable, and one person's
   * upload never tells another whether a file is stored.
   */
  save(folder: string, kind: StoredKind, bytes: Uint8Array, owner?: string): string {
    const safeFolder = uploadFolder(folder);
    const name = `${owner === undefined ? randomBytes(16).toString('hex') : this.contentName(owner, safeFolder, kind, bytes)}.${kind}`;
    const folderDir = join(this.dir, safeFolder);
    const path = `${UPLOADS_PATH}${safeFolder}/${name}`;
    if (owner !== undefined && existsSync(join(folderDir, name))) return path;
    mkdirSync(folderDir, { recursive: true, mode: 0o700 });
    // Written under a temporary name and renamed, so a reader never sees half a file.
    const partial = join(folderDir, `${name}.${randomBytes(4).toString('hex')}.part`);
    writeFileSync(partial, bytes, { mode: 0o600 });
    renameSync(partial, join(folderDir, name));
    return path;
  }

  /** 32 hexadecimal digits naming one owner's file of these bytes, keyed by this store's secret. */
  private contentName(owner: string, folder: string, kind: StoredKind, bytes: Uint8Array): string {
    return createHmac('sha256', this.nameKey())
      .update(`${owner}\0${folder}\0${kind}\0`)
      .update(bytes)
      .digest('hex')
      .slice(0, 32);
  }

  /** The secret behind content names, made once and kept beside the files (never served: not a folder name). */
  private nameKey(): Buffer {
    if (this.key) return this.key;
    const file = join(this.dir, NAME_KEY_FILE);
    try {
      this.key = readFileSync(file);
    } catch {
      const partial = `${file}.${randomBytes(4).toString('hex')}.part`;
      writeFileSync(partial, randomBytes(32), { mode: 0o600 });
      // Two first uploads at once: the rename of either leaves one key, which both then read.
      renameSync(partial, file);
      this.key = readFileSync(file);
    }
    return this.key;
  }

  /**
   * The file at a public path, or null when the path names none. A CSV file comes with every cell
   * that a spreadsheet would run as a formula turned into text, whoever wrote it, as the page's own
   * exports are written; the file on disk stays as uploaded.
   */
  read(publicPath: string): StoredFile | null {
    const located = this.locate(publicPath);
    if (!located) return null;
    const { kind } = located;
    const document = isDocument(kind);
    try {
      const stored = readFileSync(located.file);
      const bytes = kind === 'csv' ? Buffer.from(guardCsvText(stored.toString('utf8')), 'utf8') : stored;
      return { bytes, kind, document, contentType: document ? DOCUMENT_KINDS[kind].mediaType : CONTENT_TYPES[kind] };
    } catch {
      return null;
    }
  }

  /** Whether a public path names a stored file, optionally inside one folder. */
  has(publicPath: string, folder?: string): boolean {
    const located = this.locate(publicPath);
    return !!located && (folder === undefined || located.folder === folder) && existsSync(located.file);
  }

  dispose(): void {
    if (this.temporary) rmSync(this.dir, { recursive: true, force: true });
  }

  private locate(publicPath: string): { file: string; folder: string; kind: StoredKind } | null {
    if (!publicPath.startsWith(UPLOADS_PATH)) return null;
    const [folder, name, ...rest] = publicPath.slice(UPLOADS_PATH.length).split('/');
    if (rest.length || !folder || !name || !FOLDER.test(folder) || !FILE.test(name)) return null;
    const kind = name.slice(name.indexOf('.') + 1) as StoredKind;
    return { file: join(this.dir, folder, name), folder, kind };
  }
}
