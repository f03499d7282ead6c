/** The loopback host for browser tests: started without connecting Node to it. */
import { startLoopbackHost, type LoopbackHost, type StartOptions } from '../../web/testing/loopbackHost';

export type { LoopbackHost };

/**
 * The school server named to pages that need none: nothing listens on port 1,
 * so such a page is plainly offline and never reaches another file's stand-in
 * (nor the one a desktop test runs on the page's built-in port).
 */
export const NO_SCHOOL_SERVER = 'http://127.0.0.1:1';

/** The school server each running host's page talks to. */
const serverOfHost = new WeakMap<LoopbackHost, string>();

/** Starts a host whose page talks to the school server at `serverUrl` (else the page's built-in address). */
export async function startHost(
  serverUrl?: string,
  more: Omit<StartOptions, 'connect' | 'serverUrl'> = {},
): Promise<LoopbackHost> {
  const host = await startLoopbackHost({ ...more, connect: false, serverUrl });
  if (serverUrl) serverOfHost.set(host, serverUrl);
  return host;
}

/** The school server the host's page talks to, when the test named one. */
export const hostServerUrl = (host: LoopbackHost): string | undefined => serverOfHost.get(host);
