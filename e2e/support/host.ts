/** The loopback host for browser tests: started without connecting Node to it. */
import { startLoopbackHost, type LoopbackHost } from '../../web/testing/loopbackHost';

export type { LoopbackHost };

export function startHost(): Promise<LoopbackHost> {
  return startLoopbackHost({ connect: false });
}
