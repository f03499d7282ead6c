import type { OutgoingMail } from '../features/accounts/accounts.js';
import type { SignInThrottle } from '../features/accounts/throttle.js';
import type { SessionEvents } from '../features/sessions/sessionEvents.js';
import type { Storage } from '../storage/db.js';
import type { PushRules, PushWatchers } from '../sync/pushRules.js';
import type { TestControls } from '../test-mode/controls.js';
import { forbidden, unauthenticated } from './errors.js';
import type { ChangeBus } from './pubsub.js';
import type { TokenProblem, TokenService } from './tokens.js';

export type Role = 'admin' | 'teacher' | 'non-teaching-staff';

/** Who is calling, as the verified bearer token says. For the administrator userId = schoolId. */
export interface Identity {
  userId: string;
  role: Role;
  schoolId: string;
  /** The sign-in this token belongs to; refreshes keep it, a new sign-in makes a new one. */
  sessionId?: string;
}

/** Progress of a set-up step, sent to the caller's sockets. */
export interface ProgressMessage {
  stage: string;
  progress: number;
  error?: string;
}

/** What the resolvers may use; one per running server. */
export interface Services {
  storage: Storage;
  tokens: TokenService;
  bus: ChangeBus;
  /** Emits a socket event to every socket of one user. */
  emitToUser: (userId: string, event: string, payload: ProgressMessage) => void;
  /**
   * Emits a socket event to every socket in a school's room: its signed-in administrators and
   * teachers (non-teaching staff never join it). The payload goes to every one of them as it is.
   */
  emitToSchool: (schoolId: string, event: string, payload: Record<string, unknown>) => void;
  /** Emits a socket event to the administrators watching one exam type (paper) live. */
  emitToExamRoom: (examTypeId: string, event: string, payload: Record<string, unknown>) => void;
  /** The areas' push rules by store, which the generic push applies. */
  pushRules: PushRules;
  /** The areas' watchers of applied pushes by store (the ledger records payments, scores, incidents). */
  pushWatchers?: PushWatchers;
  /** The key that signs ledger entries, from the server's settings; null signs with plain SHA-256. */
  ledgerSigningKey?: string | null;
  /** Present only in test mode. */
  testControls: TestControls | null;
  /** Announces ended sessions to the live transports. */
  sessions: SessionEvents;
  /** Failed sign-ins per account and per client. */
  signInThrottle: SignInThrottle;
  /** The uploaded files, for operations that record a link to one or hand a stored file back. */
  uploads?: {
    has(publicPath: string, folder?: string): boolean;
    read(publicPath: string): { bytes: Buffer; kind: string; contentType: string } | null;
  };
  /** This server's own origin ("http://127.0.0.1:4000"), known once it listens: the origin of every link it makes. */
  ownOrigin: () => string;
  /** Sees every outgoing e-mail after it reaches the outbox (the run command prints them). */
  onMail?: (mail: OutgoingMail) => void;
}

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
