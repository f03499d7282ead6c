/**
 * Addresses of the school server, fixed at build time (`serverAddresses.ts`).
 *
 * The test build, which only the loopback host embeds, takes the server the
 * host names in a `qen-server` meta tag of the page it serves: browser tests
 * run many stand-ins side by side, each on a port of its own, and one build
 * serves them all. The product build never looks for the tag (the check is
 * compiled out of it), and the page's own address is never consulted.
 */
import { serverAddresses } from './serverAddresses';

// Outside Vite (Node running page code for a benchmark) there are no build settings: the defaults hold.
const addresses = serverAddresses((import.meta.env ?? {}) as Record<string, string | undefined>);

/** The server the serving host named, if any (test build only). */
function hostNamedServer(): string | undefined {
  if (typeof document === 'undefined' || import.meta.env.MODE !== 'loopback') return undefined;
  return document.querySelector<HTMLMetaElement>('meta[name="qen-server"]')?.content || undefined;
}

const HOST_SERVER = hostNamedServer();

/** Base address of the school server; empty means the build is misconfigured. */
export const SERVER_URL: string = HOST_SERVER ?? addresses.server;

/** Base address of the socket server. */
export const SOCKET_SERVER_URL: string = HOST_SERVER ?? addresses.socketServer;

/**
 * The two connectivity-check endpoints, probed in turn. They belong to two
 * providers in a school's build; the stand-in server answers both here.
 */
export const PROBE_URLS: readonly [string, string] = HOST_SERVER
  ? [`${HOST_SERVER}/connectivity/a`, `${HOST_SERVER}/connectivity/b`]
  : addresses.probes;

/** GraphQL over HTTP: the base address followed by "/graphql". */
export const graphqlHttpUrl = (base: string) => `${base.replace(/\/+$/, '')}/graphql`;

/** GraphQL over WebSocket: "http" becomes "ws" (so "https" becomes "wss"). */
export const graphqlWsUrl = (base: string) => graphqlHttpUrl(base).replace(/^http/, 'ws');
