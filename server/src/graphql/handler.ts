import {
  execute,
  getOperationAST,
  GraphQLError,
  parse,
  validate,
  type DocumentNode,
  type ExecutionArgs,
  type ExecutionResult,
  type GraphQLSchema,
  type OperationDefinitionNode,
} from 'graphql';
import { recordFieldResolver } from '../sync/projection.js';
import { runAsCaller } from './caller.js';
import { buildContext, tokenError, type Context, type Services } from './context.js';
import { maskError } from './errors.js';
import { LIMITS, limitRules } from './limits.js';
import { InputRefused, isRecord, noPrototypeKeysRule, plainCopy } from './plainInput.js';
import { bearerToken } from './tokens.js';

/** A GraphQL request as any transport hands it over. */
export interface GraphQLRequest {
  authorization: string | undefined;
  body: unknown;
  /** The caller's network address, for the sign-in throttle; null when unknown. */
  client?: string | null;
}

/** What the transport sends back, plus the root fields run (for the test-mode faults). */
export interface GraphQLResponse {
  status: number;
  body: { data?: unknown; errors?: unknown[] };
  rootFields: string[];
}

/** A request ready to execute, or why it will not be. */
export type Prepared =
  | {
      ok: true;
      args: ExecutionArgs & { contextValue: Context };
      operation: OperationDefinitionNode;
      rootFields: string[];
    }
  | { ok: false; status: number; errors: GraphQLError[]; rootFields: string[] };

const MAX_QUERY_LENGTH = 100_000;

const refusal = (status: number, message: string, code: string, rootFields: string[] = []): Prepared => ({
  ok: false,
  status,
  errors: [new GraphQLError(message, { extensions: { code } })],
  rootFields,
});

/**
 * Checks one request and builds its execution arguments; shared by HTTP and graphql-ws. The
 * caller data is copied into prototype-free objects first (forbidden keys refused), the token
 * is verified before parsing so a caller without one gets the tighter limits, the document is
 * parsed under a token bound and checked against the depth, alias and cost limits before
 * graphql-js's own rules run, and an unusable token is refused unless every root field is public.
 * `subscriptions` says whether the transport can run a subscription.
 */
export async function prepareOperation(
  services: Services,
  schema: GraphQLSchema,
  publicFields: Set<string>,
  req: GraphQLRequest,
  subscriptions: boolean,
): Promise<Prepared> {
  if (!isRecord(req.body)) return refusal(400, 'The request body must be a JSON object.', 'BAD_REQUEST');
  let query: unknown, variables: unknown, operationName: unknown;
  try {
    ({ query, operationName } = plainCopy(
      { query: req.body.query, operationName: req.body.operationName },
      'the request',
    ) as Record<string, unknown>);
    variables = plainCopy(req.body.variables, 'variables');
  } catch (err) {
    if (err instanceof InputRefused) return refusal(400, err.message, 'BAD_USER_INPUT');
    throw err;
  }
  if (typeof query !== 'string' || !query) return refusal(400, 'The request has no "query".', 'BAD_REQUEST');
  if (query.length > MAX_QUERY_LENGTH) return refusal(413, 'The query is too long.', 'PAYLOAD_TOO_LARGE');
  if (variables != null && !isRecord(variables)) return refusal(400, '"variables" must be an object.', 'BAD_REQUEST');
  if (operationName != null && typeof operationName !== 'string')
    return refusal(400, '"operationName" must be a string.', 'BAD_REQUEST');

  const context = await buildContext(services, bearerToken(req.authorization), req.client ?? null);
  const limits = context.identity ? LIMITS.signedIn : LIMITS.anonymous;
  // A token that was sent but proves nothing gets the anonymous limits; a page whose session
  // expired must still learn that, not that its usual pull is too large for a stranger.
  const overLimit = (message: string): Prepared =>
    context.tokenProblem
      ? { ok: false, status: 200, errors: [tokenError(context.tokenProblem)], rootFields: [] }
      : refusal(400, message, 'QUERY_TOO_COMPLEX');
  let document: DocumentNode;
  try {
    document = parse(query, { maxTokens: limits.tokens });
  } catch (err) {
    // graphql-js stops at the token bound with a syntax error; say what it is.
    const message = (err as GraphQLError).message;
    if (/Document contains more tha[nt] \d+ tokens/.test(message))
      return overLimit(`The request is too large: more than ${limits.tokens} tokens.`);
    return refusal(400, message, 'GRAPHQL_PARSE_FAILED');
  }
  const shapeErrors = validate(schema, document, [noPrototypeKeysRule, ...limitRules(limits)]);
  const limitError = shapeErrors.find((e) => e.extensions.code === 'QUERY_TOO_COMPLEX');
  if (limitError) return overLimit(limitError.message);
  const validationErrors = shapeErrors.length ? shapeErrors : validate(schema, document);
  if (validationErrors.length) {
    const errors = validationErrors.map(
      (e) =>
        new GraphQLError(e.message, {
          nodes: e.nodes,
          extensions: { code: e.extensions.code ?? 'GRAPHQL_VALIDATION_FAILED' },
        }),
    );
    return { ok: false, status: 400, errors, rootFields: [] };
  }
  const operation = getOperationAST(document, operationName ?? undefined);
  if (!operation) {
    return refusal(
      400,
      operationName ? `Unknown operation named "${operationName}".` : 'Name the operation to run.',
      'BAD_REQUEST',
    );
  }
  if (operation.operation === 'subscription' && !subscriptions) {
    return refusal(400, 'Subscriptions run over the WebSocket at /graphql.', 'BAD_REQUEST');
  }
  const rootFields = rootFieldNames(operation);
  if (context.tokenProblem && !rootFields.every((f) => publicFields.has(f))) {
    return { ok: false, status: 200, errors: [tokenError(context.tokenProblem)], rootFields };
  }
  return {
    ok: true,
    operation,
    rootFields,
    args: {
      schema,
      document,
      operationName: operationName ?? undefined,
      variableValues: (variables ?? undefined) as Record<string, unknown> | undefined,
      contextValue: context,
      fieldResolver: recordFieldResolver,
    },
  };
}

/**
 * Runs one GraphQL request over HTTP. Request problems answer 400 (413 for an over-long query)
 * with `{errors}`; executed requests answer 200, their expected errors carrying `extensions.code`.
 */
export async function handleGraphQL(
  services: Services,
  schema: GraphQLSchema,
  publicFields: Set<string>,
  req: GraphQLRequest,
): Promise<GraphQLResponse> {
  const prepared = await prepareOperation(services, schema, publicFields, req, false);
  if (!prepared.ok) {
    return {
      status: prepared.status,
      body: { errors: prepared.errors.map((e) => e.toJSON()) },
      rootFields: prepared.rootFields,
    };
  }
  const result = (await executeAsCaller(prepared.args)) as ExecutionResult;
  const body: GraphQLResponse['body'] = {};
  if (result.errors?.length) body.errors = result.errors.map((e) => maskError(e).toJSON());
  if ('data' in result) body.data = result.data;
  return { status: 200, body, rootFields: prepared.rootFields };
}

/** Executes prepared arguments as the caller their context names, whichever transport brought them. */
export function executeAsCaller(args: ExecutionArgs): ReturnType<typeof execute> {
  return runAsCaller((args.contextValue as Context).identity, () => execute(args));
}

function rootFieldNames(operation: OperationDefinitionNode): string[] {
  return operation.selectionSet.selections.flatMap((s) => (s.kind === 'Field' ? [s.name.value] : []));
}
