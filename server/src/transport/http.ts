import type { IncomingMessage, ServerResponse } from 'node:http';
import { sendError } from './body.js';
import type { HttpPlugin } from './plugins/types.js';

const SOCKET_IO_PREFIX = '/socket-io/';

/**
 * A node:http request listener that runs the plugins in order; a request no plugin answers gets
 * 404, and an exception inside a plugin 500 (logged, never shown).
 */
export function pluginChain(plugins: HttpPlugin[]) {
  return (req: IncomingMessage, res: ServerResponse): void => {
    // socket.io's long-polling requests are answered by engine.io on the same
    // server; answering them here as well would write a second response.
    if ((req.url ?? '').startsWith(SOCKET_IO_PREFIX)) return;
    const run = (index: number): Promise<void> => {
      const plugin = plugins[index];
      if (!plugin) {
        sendError(res, 404, `Nothing is served at ${(req.url ?? '').split('?')[0].slice(0, 100)}.`, 'NOT_FOUND');
        return Promise.resolve();
      }
      return plugin.handle(req, res, () => run(index + 1));
    };
    run(0).catch((err: unknown) => {
      console.error('[server] request failed:', err);
      if (!res.headersSent) sendError(res, 500, 'Unexpected server error.', 'INTERNAL_SERVER_ERROR');
      else res.destroy();
    });
  };
}
