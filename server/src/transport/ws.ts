import type { GraphQLSchema } from 'graphql';
import type { Server as HttpServer } from 'node:http';
import { useServer, type Extra } from 'graphql-ws/use/ws';
import { WebSocketServer, type WebSocket } from 'ws';
import type { Services } from '../graphql/context.js';
import { maskError } from '../graphql/errors.js';
import { executeAsCaller, prepareOperation } from '../graphql/handler.js';
import { bearerToken } from '../graphql/tokens.js';
import { isAllowedOrigin } from './origins.js';

/** The close code a connection gets when its session is ended (graphql-ws leaves 4000–4999 to servers). */
export const SESSION_ENDED_CLOSE = 4401;

/**
 * graphql-ws ("graphql-transport-ws") on /graphql of the same HTTP server. A connection whose
 * `authorization` parameter holds an expired, revoked or invalid token is refused; every
 * operation goes through the same checks as over HTTP (prototype-free input, limits, the token
 * verified again), and a connection is closed when its account's sessions are ended.
 * Returns a function that closes every socket.
 */
export function attachGraphQLWs(
  server: HttpServer,
  services: Services,
  schema: GraphQLSchema,
  publicFields: Set<string>,
): () => void {
  const wss = new WebSocketServer({ noServer: true, maxPayload: 1024 * 1024 });
  server.on('upgrade', (req, socket, head) => {
    if ((req.url ?? '').split('?')[0] !== '/graphql') return; // socket.io's path is handled by socket.io
    const origin = req.headers.origin;
    if (origin && !isAllowedOrigin(origin)) {
      socket.write('HTTP/1.1 403 Forbidden\r\n\r\n');
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => wss.emit('connection', ws, req));
  });
  // The token each open connection was made with, so an ended session can be found and closed.
  const tokens = new Map<WebSocket, string>();
  const tokenOf = (params: Readonly<Record<string, unknown>> | undefined) => bearerToken(params?.authorization);
  useServer<Record<string, unknown> | undefined, Extra & Record<PropertyKey, unknown>>(
    {
      schema,
      execute: executeAsCaller,
      onConnect: async (ctx) => {
        const token = tokenOf(ctx.connectionParams);
        if (!token) return true;
        if (typeof (await services.tokens.verify(token)) === 'string') return false;
        tokens.set(ctx.extra.socket, token);
        ctx.extra.socket.once('close', () => tokens.delete(ctx.extra.socket));
        return true;
      },
      onSubscribe: async (ctx, _id, payload) => {
        const request = {
          authorization: ctx.connectionParams?.authorization as string | undefined,
          body: payload,
          client: ctx.extra.request.socket.remoteAddress ?? null,
        };
        const prepared = await prepareOperation(services, schema, publicFields, request, true);
        return prepared.ok ? prepared.args : prepared.errors;
      },
      onError: (_ctx, _id, _payload, errors) => errors.map(maskError),
    },
    wss,
  );
  const stopListening = services.sessions.onEnded(async () => {
    for (const [socket, token] of tokens) {
      if (typeof (await services.tokens.verify(token)) === 'string')
        socket.close(SESSION_ENDED_CLOSE, 'Your session has ended.');
    }
  });
  return () => {
    stopListening();
    for (const client of wss.clients) client.terminate();
    wss.close();
  };
}
