/**
 * The school server's addresses from the build settings. Unset settings point
 * at the stand-in server on this machine, so a plain development build works.
 * Free of `import.meta`, so the build configuration reads the same answer and
 * hands the shell the origins the page may connect to.
 */
export const STAND_IN_SERVER = 'http://127.0.0.1:4000';

export interface ServerAddresses {
  /** Base address of the school server; empty means the build is misconfigured. */
  server: string;
  /** Base address of the socket server. */
  socketServer: string;
  /** The two connectivity-check endpoints, probed in turn. */
  probes: readonly [string, string];
}

export function serverAddresses(env: Record<string, string | undefined>): ServerAddresses {
  const server = env.REACT_APP_SERVER ?? STAND_IN_SERVER;
  return {
    server,
    socketServer: env.REACT_APP_SOCKET_SERVER ?? server,
    // They belong to two providers in a school's build; the stand-in answers both here.
    probes: [
      env.REACT_APP_PROBE_URL_1 ?? `${server || STAND_IN_SERVER}/connectivity/a`,
      env.REACT_APP_PROBE_URL_2 ?? `${server || STAND_IN_SERVER}/connectivity/b`,
    ],
  };
}

/**
 * The origins the page reaches over the network: each address's origin, and
 * its WebSocket twin for the servers that carry sockets ("https" → "wss").
 */
export function connectOrigins(addresses: ServerAddresses): string[] {
  const origins = new Set<string>();
  const add = (address: string, withSocket: boolean) => {
    let origin: string;
    try {
      origin = new URL(address).origin;
    } catch {
      return; // an unset or malformed address reaches nothing
    }
    origins.add(origin);
    if (withSocket) origins.add(origin.replace(/^http/, 'ws'));
  };
  add(addresses.server, true);
  add(addresses.socketServer, true);
  for (const probe of addresses.probes) add(probe, false);
  return [...origins];
}
