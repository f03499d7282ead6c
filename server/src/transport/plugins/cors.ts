import { isAllowedOrigin } from '../origins.js';
import type { HttpPlugin } from './types.js';

/**
 * CORS for the desktop app (`app://localhost`) and loopback pages. `Date` is exposed so the page
 * can measure the server's clock. A preflight from any other origin is refused with 403.
 */
export function corsPlugin(): HttpPlugin {
  return {
    name: 'cors',
    async handle(req, res, next) {
      const origin = req.headers.origin;
      const allowed = isAllowedOrigin(origin);
      if (allowed) {
        res.setHeader('Access-Control-Allow-Origin', origin!);
        res.setHeader('Access-Control-Allow-Credentials', 'true');
        res.setHeader('Access-Control-Expose-Headers', 'Date');
        res.setHeader('Vary', 'Origin');
      }
      if (req.method === 'OPTIONS') {
        if (!allowed) {
          res.writeHead(403).end();
          return;
        }
        res.setHeader('Access-Control-Allow-Methods', 'GET, POST, HEAD, OPTIONS');
        res.setHeader('Access-Control-Allow-Headers', 'authorization, content-type');
        res.setHeader('Access-Control-Max-Age', '600');
        res.writeHead(204).end();
        return;
      }
      await next();
    },
  };
}
