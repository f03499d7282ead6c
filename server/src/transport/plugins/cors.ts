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
      // Every answer varies by Origin, not only the allowed ones: a browser that cached a picture
      // fetched without CORS (an <img>) would otherwise reuse that copy, which lacks the header
      // below, for the page's later CORS read of the same address, and refuse it.
      res.setHeader('Vary', 'Origin');
      if (allowed) {
        res.setHeader('Access-Control-Allow-Origin', origin!);
        res.setHeader('Access-Control-Allow-Credentials', 'true');
        res.setHeader('Access-Control-Expose-Headers', 'Date');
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
