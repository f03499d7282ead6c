import type { TestControls } from '../../test-mode/controls.js';
import type { HttpPlugin } from './types.js';

/** The connectivity probe paths: two, as the page probes two endpoints in turn. */
export const PROBE_PATHS = ['/connectivity/a', '/connectivity/b'];

/**
 * Answers the page's connectivity probes (any method, 204, no body) and `/health`. In test mode
 * with `probesDown` the probes drop the connection, as an unreachable endpoint would.
 */
export function probesPlugin(controls: TestControls | null): HttpPlugin {
  return {
    name: 'probes',
    async handle(req, res, next) {
      const path = (req.url ?? '/').split('?')[0];
      if (PROBE_PATHS.includes(path)) {
        if (controls?.faults.probesDown) {
          req.socket.destroy();
          return;
        }
        res.setHeader('Cache-Control', 'no-store');
        res.writeHead(204).end();
        return;
      }
      if (path === '/health') {
        res.writeHead(200, { 'Content-Type': 'text/plain' }).end('ok');
        return;
      }
      await next();
    },
  };
}
