import type { IncomingMessage, ServerResponse } from 'node:http';
import type { Storage } from '../storage/db.js';
import { isLoopbackAddress } from '../transport/origins.js';
import { readJsonBody, sendJson } from '../transport/body.js';
import type { TestControls } from './controls.js';

export interface TestRouteDeps {
  controls: TestControls;
  storage: Storage;
  /** Wipes the data and seeds the demo school again; answers the demo accounts. */
  reseed: () => Promise<unknown>;
}

/**
 * Serves the /__test routes; returns false for any other path. Callers from outside loopback
 * get 403.
 */
export async function handleTestRoute(req: IncomingMessage, res: ServerResponse, deps: TestRouteDeps): Promise<boolean> {
  const url = new URL(req.url ?? '/', 'http://localhost');
  if (!url.pathname.startsWith('/__test/')) return false;
  if (!isLoopbackAddress(req.socket.remoteAddress)) {
    sendJson(res, 403, { error: 'Test controls answer only on loopback.' });
    return true;
  }
  const route = `${req.method} ${url.pathname}`;
  switch (route) {
    case 'GET /__test/faults':
      sendJson(res, 200, deps.controls.faults);
      return true;
    case 'POST /__test/faults': {
      const body = await readJsonBody(req, res);
      if (body === undefined) return true;
      const problem = await deps.controls.update(body);
      sendJson(res, problem ? 400 : 200, problem ? { error: problem } : deps.controls.faults);
      return true;
    }
    case 'POST /__test/reset': {
      await deps.controls.reset();
      sendJson(res, 200, await deps.reseed());
      return true;
    }
    case 'GET /__test/outbox': {
      const to = url.searchParams.get('to');
      const rows = deps.storage.db
        .prepare(
          `SELECT to_addr AS "to", subject, body, code, created_ms AS createdMs FROM outbox
           WHERE (? IS NULL OR to_addr = ?) ORDER BY seq`,
        )
        .all(to, to);
      sendJson(res, 200, rows);
      return true;
    }
    default:
      sendJson(res, 404, { error: `No test route ${route}.` });
      return true;
  }
}
