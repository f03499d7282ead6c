/**
 * Wire messages between the page and the shell. Both transports (the WebKit
 * message handler and the loopback WebSocket) carry exactly these shapes as JSON.
 */

/** Page → shell: one call of a command or a service operation. */
export interface CallMessage {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

/** Shell → page. */
export type ShellMessage =
  | { kind: 'reply'; id: number; ok: boolean; payload: unknown }
  | { kind: 'event'; event: string; payload: unknown }
  | { kind: 'channel'; channel: number; payload: unknown };

/** How a channel travels inside a call's arguments. */
export const CHANNEL_KEY = '__qenChannel';

/** Path of the loopback host's bridge socket. */
export const LOOPBACK_BRIDGE_PATH = '/__qen/bridge';

/**
 * The meta tag the loopback host puts into pages it serves to a browser that
 * holds its launch cookie: the page then opens the bridge on its own origin.
 */
export const LOOPBACK_MARKER_META = 'qen-loopback';

/** Name of the WebKit script message handler the desktop window installs. */
export const WEBKIT_HANDLER_NAME = 'qen';

/** Global the desktop shell calls with each message, as a JSON string. */
export const WEBKIT_RECEIVER_GLOBAL = '__QEN_NATIVE__';
