import type { GraphQLSchema } from 'graphql';
import { subscribe } from 'graphql';
import type { Server as HttpServer } from 'node:http';
import { useServer } from 'graphql-ws/use/ws';
import { WebSocketServer } from 'ws';
import { buildContext, type Services } from '../graphql/context.js';
import { maskError } from '../graphql/errors.js';
import { bearerToken } from '../graphql/tokens.js';
import { recordFieldResolver } from '../sync/projection.js';
import { isAllowedOrigin } from './origins.js';

/**
 * graphql-ws ("graphql-transport-ws") on /graphql of the same HTTP server. A connection whose
 * `authorization` parameter holds an expired or invalid token is refused; the context is rebuilt
 * for every subscription, so a token that expires later stops new subscriptions.
 * Returns a function that closes every socket.
 */
export function attachGraphQLWs(server: HttpServer, services: Services, schema: GraphQLSchema): () => void {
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
  const tokenOf = (params: Readonly<Record<string, unknown>> | undefined) => bearerToken(params?.authorization);
  useServer(
    {
      schema,
      onConnect: async (ctx) => {
        const token = tokenOf(ctx.connectionParams);
        if (!token) return true;
        return typeof (await services.tokens.verify(token)) !== 'string';
      },
      context: (ctx) => buildContext(services, tokenOf(ctx.connectionParams)),
      subscribe: (args) => subscribe({ ...args, fieldResolver: recordFieldResolver }),
      onError: (_ctx, _id, _payload, errors) => errors.map(maskError),
    },
    wss,
  );
  return () => {
    for (const client of wss.clients) client.terminate();
    wss.close();
  };
}
