/**
 * The one module that knows about the desktop shell.
 *
 * `invoke` calls a native command or service operation and resolves to its JSON
 * answer, or rejects with the plain message the shell gave. `listen` subscribes
 * to events the shell sends. `Channel` carries streamed progress of one call.
 *
 * The transport is picked once, at load: the WebKit message handler inside the
 * desktop window, or the loopback host's WebSocket when the host marked the page
 * (it does so for a browser holding its launch cookie, which the browser sends
 * with the socket's upgrade; page script never sees the token). Node tests
 * connect explicitly with `connectLoopback`, sending the cookie themselves.
 */
import {
  CHANNEL_KEY,
  LOOPBACK_BRIDGE_PATH,
  LOOPBACK_MARKER_META,
  WEBKIT_HANDLER_NAME,
  WEBKIT_RECEIVER_GLOBAL,
  type CallMessage,
  type ShellMessage,
} from './protocol';
import { installPageServices } from './pageServices';

export const NOT_IN_SHELL_MESSAGE = 'QEN native services are not available here: open QEN Admin in its desktop window.';

interface Transport {
  /** Sends one call, already in its wire form (`CallMessage` as JSON). */
  send(text: string): void;
}

type Pending = { resolve: (v: unknown) => void; reject: (e: unknown) => void };

let transport: Transport | null = null;
let transportReady: Promise<Transport> | null = null;
let nextCallId = 1;
let nextChannelId = 1;
const pending = new Map<number, Pending>();
const eventHandlers = new Map<string, Set<(e: NativeEvent<unknown>) => void>>();
const channels = new Map<number, Channel<unknown>>();

export interface NativeEvent<T> {
  event: string;
  payload: T;
}

/** Streams messages of one native call back to the page (for example download progress). */
export class Channel<T> {
  readonly id: number;
  onmessage: (message: T) => void = () => {};

  constructor(onmessage?: (message: T) => void) {
    this.id = nextChannelId++;
    if (onmessage) this.onmessage = onmessage;
    channels.set(this.id, this as Channel<unknown>);
  }

  /** Stops delivery; later messages for this channel are dropped. */
  close(): void {
    channels.delete(this.id);
  }

  toJSON(): Record<string, number> {
    return { [CHANNEL_KEY]: this.id };
  }
}

function receive(message: ShellMessage): void {
  switch (message.kind) {
    case 'reply': {
      const call = pending.get(message.id);
      if (!call) return;
      pending.delete(message.id);
      if (message.ok) call.resolve(message.payload);
      else call.reject(message.payload);
      return;
    }
    case 'event': {
      const handlers = eventHandlers.get(message.event);
      if (!handlers) return;
      for (const handler of [...handlers]) {
        try {
          handler({ event: message.event, payload: message.payload });
        } catch (err) {
          console.error('[native] event handler threw:', err);
        }
      }
      return;
    }
    case 'channel':
      channels.get(message.channel)?.onmessage(message.payload);
      return;
  }
}

function failAllPending(reason: string): void {
  for (const call of pending.values()) call.reject(reason);
  pending.clear();
}

/** Calls a native command or service operation ("greet", "plugin:sql|select", …). */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const t = await currentTransport();
  const id = nextCallId++;
  // Written once here (Channel instances become their wire form through toJSON): a bulk write's
  // arguments run to megabytes, and every extra pass over them shows in a first sync.
  const message: CallMessage = { id, cmd, args };
  return new Promise<T>((resolve, reject) => {
    pending.set(id, { resolve: resolve as (v: unknown) => void, reject });
    try {
      t.send(JSON.stringify(message));
    } catch (err) {
      pending.delete(id);
      reject(err instanceof Error ? err.message : String(err));
    }
  });
}

/** Subscribes to a shell event; resolves to the function that unsubscribes. */
export async function listen<T>(event: string, handler: (e: NativeEvent<T>) => void): Promise<() => void> {
  await currentTransport();
  let set = eventHandlers.get(event);
  if (!set) eventHandlers.set(event, (set = new Set()));
  const h = handler as (e: NativeEvent<unknown>) => void;
  set.add(h);
  return () => {
    eventHandlers.get(event)?.delete(h);
  };
}

/** Sends an event through the shell to every listener of the page. */
export function emit(event: string, payload?: unknown): Promise<void> {
  return invoke('plugin:event|emit', { event, payload: payload ?? null });
}

/** Whether a shell transport is available (desktop window, or a page the loopback host marked). */
export function isNativeAvailable(): boolean {
  return transport !== null || transportReady !== null;
}

async function currentTransport(): Promise<Transport> {
  if (transport) return transport;
  if (transportReady) return transportReady;
  throw NOT_IN_SHELL_MESSAGE;
}

// ---------------------------------------------------------------------------
// Desktop window: WebKit script message handler; replies arrive as script calls.

interface WebKitWindow {
  webkit?: { messageHandlers?: Record<string, { postMessage(body: string): void }> };
  [WEBKIT_RECEIVER_GLOBAL]?: { receive(json: string): void };
}

function connectWebKit(win: WebKitWindow): boolean {
  const handler = win.webkit?.messageHandlers?.[WEBKIT_HANDLER_NAME];
  if (!handler) return false;
  win[WEBKIT_RECEIVER_GLOBAL] = { receive: (json: string) => receive(JSON.parse(json) as ShellMessage) };
  transport = { send: (text) => handler.postMessage(text) };
  return true;
}

// ---------------------------------------------------------------------------
// Loopback host: one WebSocket per page; the launch cookie proves the page was
// opened by whoever started the host.

/** The subset of the WebSocket interface we use, so Node tests can pass `ws`. */
export interface SocketLike {
  readyState: number;
  send(data: string): void;
  close(): void;
  onopen: ((ev: unknown) => void) | null;
  onclose: ((ev: unknown) => void) | null;
  onerror: ((ev: unknown) => void) | null;
  onmessage: ((ev: { data: unknown }) => void) | null;
}

export interface LoopbackOptions {
  /** Host origin, such as "http://127.0.0.1:41234". */
  origin: string;
  /** Opens the socket; defaults to the page's WebSocket (the browser adds the cookie). */
  openSocket?: (url: string) => SocketLike;
}

/** Connects to a loopback host; resolves once the bridge socket is open. */
export function connectLoopback(options: LoopbackOptions): Promise<void> {
  const wsUrl = `${options.origin.replace(/^http/, 'ws')}${LOOPBACK_BRIDGE_PATH}`;
  const open = options.openSocket ?? ((url: string) => new WebSocket(url) as unknown as SocketLike);
  transport = null;
  transportReady = new Promise<Transport>((resolve, reject) => {
    const socket = open(wsUrl);
    let opened = false;
    socket.onopen = () => {
      opened = true;
      transport = { send: (text) => socket.send(text) };
      resolve(transport);
    };
    socket.onmessage = (ev) => receive(JSON.parse(String(ev.data)) as ShellMessage);
    socket.onerror = () => {
      if (!opened) reject('Could not connect to the QEN loopback host.');
    };
    socket.onclose = () => {
      transport = null;
      transportReady = Promise.reject('The connection to the QEN loopback host was closed.');
      transportReady.catch(() => {});
      failAllPending('The connection to the QEN loopback host was closed.');
      if (!opened) reject('The QEN loopback host refused the connection.');
    };
  });
  transportReady.catch(() => {});
  return transportReady.then(() => undefined);
}

/** Closes the loopback connection (Node tests). */
export function disconnect(): void {
  transport = null;
  transportReady = null;
  failAllPending('Disconnected.');
}

function connectToOwnHost(): boolean {
  if (typeof document === 'undefined' || typeof location === 'undefined') return false;
  if (!document.querySelector(`meta[name="${LOOPBACK_MARKER_META}"]`)) return false;
  void connectLoopback({ origin: location.origin }).catch((err) => console.error('[native]', err));
  return true;
}

if (typeof window !== 'undefined') {
  // Inside the shell, links, notifications and the like go through its services.
  if (connectWebKit(window as unknown as WebKitWindow) || connectToOwnHost()) installPageServices(window, invoke);
}
