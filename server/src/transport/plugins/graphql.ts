import type { GraphQLSchema } from 'graphql';
import type { Services } from '../../graphql/context.js';
import { handleGraphQL } from '../../graphql/handler.js';
import { PUSH_OPS } from '../../sync/stores.js';
import { readJsonBody, sendError, sendJson } from '../body.js';
import type { HttpPlugin } from './types.js';

const PUSH_FIELDS = new Set(PUSH_OPS.map((op) => op.field));

/**
 * POST /graphql with a JSON body, handed to the transport-neutral GraphQL handler. In test mode
 * a `dropPushCount` fault drops the connection after a push has been applied, and
 * `downAfterTeacherTimes` takes the server down once the last counted save of a teacher's times is answered.
 */
export function graphqlPlugin(services: Services, schema: GraphQLSchema, publicFields: Set<string>): HttpPlugin {
  return {
    name: 'graphql',
    async handle(req, res, next) {
      if ((req.url ?? '').split('?')[0] !== '/graphql') return next();
      if (req.method !== 'POST') {
        res.setHeader('Allow', 'POST');
        sendError(res, 405, 'Send GraphQL requests with POST.', 'BAD_REQUEST');
        return;
      }
      if (
        !String(req.headers['content-type'] ?? '')
          .toLowerCase()
          .startsWith('application/json')
      ) {
        sendError(res, 415, 'Send the request as application/json.', 'BAD_REQUEST');
        return;
      }
      const body = await readJsonBody(req, res, { plain: false });
      if (body === undefined) return;
      const answer = await handleGraphQL(services, schema, publicFields, {
        authorization: req.headers.authorization,
        body,
        client: req.socket.remoteAddress ?? null,
      });
      if (answer.rootFields.some((f) => PUSH_FIELDS.has(f)) && services.testControls?.take('dropPushCount')) {
        req.socket.destroy();
        return;
      }
      // Down only once the answer is out, so the page sees this save succeed and the next one fail.
      if (answer.rootFields.includes('setTeacherAvailability') && services.testControls)
        res.once('finish', () => void services.testControls?.countTeacherTimesSaved());
      sendJson(res, answer.status, answer.body);
    },
  };
}
