import { sendError } from '../body.js';
import type { TestControls } from '../../test-mode/controls.js';
import type { HttpPlugin } from './types.js';

/** Test-mode latency, HTTP 500s and dropped connections on /graphql. Only in the list when test mode is on. */
export function faultsPlugin(controls: TestControls): HttpPlugin {
  return {
    name: 'faults',
    async handle(req, res, next) {
      if ((req.url ?? '').split('?')[0] === '/graphql') {
        const { latencyMs } = controls.faults;
        if (latencyMs > 0) await new Promise((r) => setTimeout(r, latencyMs));
        if (controls.faults.graphqlDown) {
          req.socket.destroy();
          return;
        }
        if (controls.take('fail500Count')) {
          sendError(res, 500, 'The server failed (test fault).', 'INTERNAL_SERVER_ERROR');
          return;
        }
      }
      await next();
    },
  };
}
