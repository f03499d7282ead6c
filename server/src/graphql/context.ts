import { forbidden, unauthenticated } from './errors.js';
import type { Identity, Role } from '../shared/identity.js';
import type { Services } from '../shared/services.js';
import type { TokenProblem } from './tokens.js';

export type { Identity, Role } from '../shared/identity.js';
export type { ProgressMessage, Services } from '../shared/services.js';

/** The per-request context: built once from the token, read by every resolver. */
export interface Context {
  services: Services;
  identity: Identity | null;
  /** Why a token that was sent proves nothing. */
  tokenProblem: TokenProblem | null;
  /** The caller's network address (for the sign-in throttle); null when the transport gives none. */
  client: string | null;
}

/** Builds the context from an `authorization` token (or none). */
export async function buildContext(
  services: Services,
  token: string | null,
  client: string | null = null,
): Promise<Context> {
  if (!token) return { services, identity: null, tokenProblem: null, client };
  const result = await services.tokens.verify(token);
  if (typeof result === 'string') return { services, identity: null, tokenProblem: result, client };
  return { services, identity: result, tokenProblem: null, client };
}

/** What the caller is told about an unusable token, on every transport. */
export const TOKEN_PROBLEMS: Readonly<Record<TokenProblem, string>> = {
  expired: 'Your session has expired. Please sign in again.',
  revoked: 'Your session has ended. Please sign in again.',
  invalid: 'The sign-in token is not valid.',
};

/** The error a request with an unusable token gets. */
export function tokenError(problem: TokenProblem) {
  return unauthenticated(TOKEN_PROBLEMS[problem]);
}

/**
 * The caller's identity, or an UNAUTHENTICATED error; with roles given, a caller of another role
 * gets FORBIDDEN.
 */
export function requireIdentity(ctx: Context, roles?: Role[]): Identity {
  if (!ctx.identity) throw ctx.tokenProblem ? tokenError(ctx.tokenProblem) : unauthenticated();
  if (roles && !roles.includes(ctx.identity.role)) throw forbidden('Your account may not use this operation.');
  return ctx.identity;
}

/**
 * Refuses an `auth` value that names someone other than the token's holder: identity comes only
 * from the token.
 */
export function checkAuthMatches(identity: Identity, auth: unknown): void {
  if (auth == null) return;
  const a = auth as { id?: unknown; type?: unknown };
  if ((a.id != null && a.id !== identity.userId) || (a.type != null && a.type !== identity.role)) {
    throw forbidden('The request names a different user than its sign-in token.');
  }
}
