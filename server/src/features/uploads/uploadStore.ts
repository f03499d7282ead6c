import { randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CONTENT_TYPES, type PictureKind } from './pictures.js';

/** Where uploaded pictures live, and the public path each is served under. */
export const UPLOADS_PATH = '/uploads/';

const FOLDER = /^[a-z0-9][a-z0-9_-]{0,39}$/;
const FILE = /^[0-9a-f]{32}\.(png|jpeg|webp|svg)$/;

/** A folder name the page may ask for; anything else is filed under "general". */
export function uploadFolder(requested: unknown): string {
  const text = typeof requested === 'string' ? requested.trim().toLowerCase() : '';
  return FOLDER.test(text) ? text : 'general';
}

export interface StoredPicture {
  bytes: Buffer;
  contentType: string;
}

/**
 * Pictures on disk under `<data>/uploads/<folder>/<random>.<kind>`. Names are random and
 * checked against a strict pattern when read, so no request can reach outside the folder. A
 * server kept in memory gets a temporary folder that `dispose` removes.
 */
export class UploadStore {
  readonly dir: string;
  private readonly temporary: boolean;

  constructor(dataDir: string | null) {
    this.temporary = dataDir === null;
    this.dir = dataDir === null ? mkdtempSync(join(tmpdir(), 'qen-uploads-')) : join(dataDir, 'uploads');
    mkdirSync(this.dir, { recursive: true, mode: 0o700 });
  }

  /** Stores the bytes and answers the public path, e.g. "/uploads/general/ab….png". */
  save(folder: string, kind: PictureKind | 'svg', bytes: Uint8Array): string {
    const safeFolder = uploadFolder(folder);
    const name = `${randomBytes(16).toString('hex')}.${kind}`;
    const folderDir = join(this.dir, safeFolder);
    mkdirSync(folderDir, { recursive: true, mode: 0o700 });
    // Written under a temporary name and renamed, so a reader never sees half a picture.
    const partial = join(folderDir, `${name}.part`);
    writeFileSync(partial, bytes, { mode: 0o600 });
    renameSync(partial, join(folderDir, name));
    return `${UPLOADS_PATH}${safeFolder}/${name}`;
  }

  /** The picture at a public path, or null when the path names none. */
  read(publicPath: string): StoredPicture | null {
    const located = this.locate(publicPath);
    if (!located) return null;
    try {
      return { bytes: readFileSync(located.file), contentType: CONTENT_TYPES[located.kind] };
    } catch {
      return null;
    }
  }

  /** Whether a public path names a stored picture, optionally inside one folder. */
  has(publicPath: string, folder?: string): boolean {
    const located = this.locate(publicPath);
    return !!located && (folder === undefined || located.folder === folder) && existsSync(located.file);
  }

  dispose(): void {
    if (this.temporary) rmSync(this.dir, { recursive: true, force: true });
  }

  private locate(publicPath: string): { file: string; folder: string; kind: PictureKind | 'svg' } | null {
    if (!publicPath.startsWith(UPLOADS_PATH)) return null;
    const [folder, name, ...rest] = publicPath.slice(UPLOADS_PATH.length).split('/');
    if (rest.length || !folder || !name || !FOLDER.test(folder) || !FILE.test(name)) return null;
    const kind = name.slice(name.indexOf('.') + 1) as PictureKind | 'svg';
    return { file: join(this.dir, folder, name), folder, kind };
  }
}
