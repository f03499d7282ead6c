import type { Storage } from '../../storage/db.js';
import { escapeHtml } from '../teaching/index.js';
import type { HttpPlugin } from '../../transport/plugins/types.js';
import { PREVIEW_PATH, websiteByPreviewToken } from './websiteRecords.js';

/**
 * The draft preview at /website-preview/<token>: the stand-in does not render the public site, so it
 * answers a plain page naming the school and its draft's tagline for the current token, and 404
 * for any other, a replaced token included. No sign-in: the token is the key, as on the real host.
 */
export function websitePreviewPlugin(storage: Storage): HttpPlugin {
  return {
    name: 'website-preview',
    async handle(req, res, next) {
      const path = (req.url ?? '/').split('?')[0];
      if (!path.startsWith(PREVIEW_PATH) || (req.method !== 'GET' && req.method !== 'HEAD')) return next();
      const site = websiteByPreviewToken(storage, path.slice(PREVIEW_PATH.length));
      const headers = {
        'Content-Type': 'text/html; charset=utf-8',
        'Content-Security-Policy': "default-src 'none'",
        'X-Content-Type-Options': 'nosniff',
        'Cache-Control': 'no-store',
      };
      if (!site) {
        res
          .writeHead(404, headers)
          .end('<!doctype html><title>Not found</title><p>This preview link no longer works.</p>');
        return;
      }
      const school = String(storage.getRecord('schools', site.id)?.data.name ?? 'School website');
      const tagline = typeof site.draft.tagline === 'string' ? site.draft.tagline : '';
      res
        .writeHead(200, headers)
        .end(
          `<!doctype html><title>Preview: ${escapeHtml(school)}</title><h1>${escapeHtml(school)}</h1>` +
            `<p>${escapeHtml(tagline)}</p><p>Draft preview</p>`,
        );
    },
  };
}
