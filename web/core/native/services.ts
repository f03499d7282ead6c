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
const BASE64_CODES = Uint8Array.from(BASE64_DIGITS, (digit) => digit.charCodeAt(0));
const PADDING = '='.charCodeAt(0);
// Base64 digits are ASCII, which every single-byte decoder reads alike.
const asciiText = new TextDecoder('latin1');

export function bytesToBase64(bytes: Uint8Array): string {
  // The web view's own encoder where it has one: sealed records of a first sync pass through here.
  const native = (bytes as Uint8Array & { toBase64?: () => string }).toBase64;
  if (native) return native.call(bytes);
  // Without it, the digits go into one buffer decoded once: text joined digit by digit left every
  // sealed record of a first sync as hundreds of string pieces for the collector to chase, and
  // String.fromCharCode with btoa costs a second copy of the bytes as text.
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  const whole = bytes.length - (bytes.length % 3);
  let at = 0;
  for (let i = 0; i < whole; i += 3) {
    const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out[at++] = BASE64_CODES[n >> 18];
    out[at++] = BASE64_CODES[(n >> 12) & 63];
    out[at++] = BASE64_CODES[(n >> 6) & 63];
    out[at++] = BASE64_CODES[n & 63];
  }
  const rest = bytes.length - whole;
  if (rest > 0) {
    const n = (bytes[whole] << 16) | (rest === 2 ? bytes[whole + 1] << 8 : 0);
    out[at++] = BASE64_CODES[n >> 18];
    out[at++] = BASE64_CODES[(n >> 12) & 63];
    out[at++] = rest === 2 ? BASE64_CODES[(n >> 6) & 63] : PADDING;
    out[at++] = PADDING;
  }
  return asciiText.decode(out);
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
