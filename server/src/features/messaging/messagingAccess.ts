import { type Context } from '../../graphql/context.js';
import { requirePermission } from '../permissions/index.js';

/** Parent messaging is the administrator's alone: no staff permission key opens it. */
export const administrator = (ctx: Context) => requirePermission(ctx, []);
