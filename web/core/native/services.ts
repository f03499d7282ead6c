/**
 * Typed calls of the shell's platform services: file dialogs, file access,
 * notifications, links, restart and the updater. Binary data crosses the
 * bridge as base64; these helpers do the encoding.
 */
import { Channel, invoke } from './index';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
  canCreateDirectories?: boolean;
}

export interface OpenDialogOptions extends SaveDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  recursive?: boolean;
}

/** The save dialog: the chosen path, or null when dismissed. The path becomes writable for this run. */
export function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { options });
}

/** The open dialog: one path, a list when `multiple`, or null when dismissed. */
export function openDialog(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function openDialog(options?: OpenDialogOptions): Promise<string | null>;
export function openDialog(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>('plugin:dialog|open', { options });
}

const BASE64_DIGITS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
/** Every pair of base64 digits for 12 bits: one table look-up per 12 bits instead of one per 6. */
const BASE64_PAIRS = Array.from({ length: 4096 }, (_, n) => BASE64_DIGITS[n >> 6] + BASE64_DIGITS[n & 63]);

export function bytesToBase64(bytes: Uint8Array): string {
  // The web view's own encoder where it has one: sealed records of a first sync pass through here.
  const native = (bytes as Uint8Array & { toBase64?: () => string }).toBase64;
  if (native) return native.call(bytes);
  // Without it, a table beats String.fromCharCode and btoa several times over for the small values
  // (an IV, one record's ciphertext) a sync seals by the thousand.
  const whole = bytes.length - (bytes.length % 3);
  let out = '';
  for (let i = 0; i < whole; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += BASE64_PAIRS[n >> 12] + BASE64_PAIRS[n & 4095];
  }
  if (bytes.length - whole === 1) {
    const n = bytes[whole] << 16;
    out += `${BASE64_PAIRS[n >> 12]}==`;
  } else if (bytes.length - whole === 2) {
    const n = (bytes[whole] << 16) | (bytes[whole + 1] << 8);
    out += `${BASE64_PAIRS[n >> 12]}${BASE64_DIGITS[(n >> 6) & 63]}=`;
  }
  return out;
}

export function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function toBytes(data: Uint8Array | ArrayBuffer | Blob | string): Promise<Uint8Array> {
  if (typeof data === 'string') return new TextEncoder().encode(data);
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  return new Uint8Array(await data.arrayBuffer());
}

/** Writes a whole file at a path the user picked (replaced through a temporary file, or appended). */
export async function writeFile(
  path: string,
  data: Uint8Array | ArrayBuffer | Blob | string,
  options: { append?: boolean; create?: boolean } = {},
): Promise<void> {
  const bytes = await toBytes(data);
  await invoke('plugin:fs|write_file', { path, data: bytesToBase64(bytes), options });
}

/** Reads a whole file the user picked or dropped. */
export async function readFile(path: string): Promise<Uint8Array> {
  return base64ToBytes(await invoke<string>('plugin:fs|read_file', { path }));
}

/** Shows a desktop notification. */
export function sendNotification(title: string, body = ''): Promise<void> {
  return invoke('plugin:notification|notify', { options: { title, body } });
}

/** Opens an http, https, mailto or tel address in the desktop's default program. */
export function openUrl(url: string): Promise<void> {
  return invoke('plugin:opener|open_url', { url });
}

/** Restarts the application. */
export function relaunch(): Promise<void> {
  return invoke('plugin:process|restart');
}

/** A newer release the updater found. */
export interface Update {
  rid: number;
  version: string;
  currentVersion: string;
  date: string | null;
  body: string | null;
  rawJson: Record<string, unknown>;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** Asks the updater for a newer release; null when there is none. */
export function checkForUpdate(): Promise<Update | null> {
  return invoke<Update | null>('plugin:updater|check');
}

/** Downloads, verifies and installs `update`, reporting progress; resolves once installed. */
export async function downloadAndInstall(
  update: Update,
  onEvent: (e: DownloadEvent) => void = () => {},
): Promise<void> {
  const channel = new Channel<DownloadEvent>(onEvent);
  try {
    await invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent: channel });
  } finally {
    channel.close();
  }
}
