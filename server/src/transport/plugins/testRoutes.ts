import { handleTestRoute, type TestRouteDeps } from '../../test-mode/routes.js';
import type { HttpPlugin } from './types.js';

/** The /__test control routes. Only in the list when test mode is on. */
export function testRoutesPlugin(deps: TestRouteDeps): HttpPlugin {
  return {
    name: 'test-routes',
    async handle(req, res, next) {
      if (!(await handleTestRoute(req, res, deps))) await next();
    },
  };
}
