import type { IncomingMessage, ServerResponse } from 'node:http';

/**
 * One cross-cutting concern of the HTTP transport. A plugin either answers (and does not call
 * `next`) or calls `next` to pass the request on; plugins run in the order of the list in http.ts.
 */
export interface HttpPlugin {
  name: string;
  handle(req: IncomingMessage, res: ServerResponse, next: () => Promise<void>): Promise<void>;
}
