import {
  execute,
  getOperationAST,
  GraphQLError,
  parse,
  validate,
  type DocumentNode,
  type ExecutionResult,
  type GraphQLSchema,
  type OperationDefinitionNode,
} from 'graphql';
import { recordFieldResolver } from '../sync/projection.js';
import { buildContext, tokenError, type Services } from './context.js';
import { maskError } from './errors.js';
import { bearerToken } from './tokens.js';

/** A GraphQL request as any transport hands it over. */
export interface GraphQLRequest {
  authorization: string | undefined;
  body: unknown;
}

/** What the transport sends back, plus the root fields run (for the test-mode faults). */
export interface GraphQLResponse {
  status: number;
  body: { data?: unknown; errors?: unknown[] };
  rootFields: string[];
}

const MAX_QUERY_LENGTH = 100_000;
const FORBIDDEN_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

/**
 * Runs one GraphQL request: checks its shape, parses and validates the document, builds the
 * context from the token (an unusable token is refused here, before execution, unless every root
 * field is public) and executes. Request problems answer 400 with `{errors}`; executed requests
 * answer 200, their expected errors carrying `extensions.code`.
 */
export async function handleGraphQL(
  services: Services,
  schema: GraphQLSchema,
  publicFields: Set<string>,
  req: GraphQLRequest,
): Promise<GraphQLResponse> {
  const fail = (status: number, message: string, code: string): GraphQLResponse => ({
    status,
    body: { errors: [{ message, extensions: { code } }] },
    rootFields: [],
  });
  const params = req.body as { query?: unknown; variables?: unknown; operationName?: unknown } | null;
  if (!params || typeof params !== 'object' || Array.isArray(params)) return fail(400, 'The request body must be a JSON object.', 'BAD_REQUEST');
  if (typeof params.query !== 'string' || !params.query) return fail(400, 'The request has no "query".', 'BAD_REQUEST');
  if (params.query.length > MAX_QUERY_LENGTH) return fail(413, 'The query is too long.', 'PAYLOAD_TOO_LARGE');
  if (params.variables != null && (typeof params.variables !== 'object' || Array.isArray(params.variables))) {
    return fail(400, '"variables" must be an object.', 'BAD_REQUEST');
  }
  if (params.operationName != null && typeof params.operationName !== 'string') {
    return fail(400, '"operationName" must be a string.', 'BAD_REQUEST');
  }
  const badKey = findForbiddenKey(params.variables);
  if (badKey) return fail(400, `The key "${badKey}" is not allowed in variables.`, 'BAD_USER_INPUT');

  let document: DocumentNode;
  try {
    document = parse(params.query);
  } catch (err) {
    return fail(400, (err as GraphQLError).message, 'GRAPHQL_PARSE_FAILED');
  }
  const validationErrors = validate(schema, document);
  if (validationErrors.length) {
    return {
      status: 400,
      body: { errors: validationErrors.map((e) => ({ ...e.toJSON(), extensions: { code: 'GRAPHQL_VALIDATION_FAILED' } })) },
      rootFields: [],
    };
  }
  const operationName = (params.operationName as string | undefined) ?? undefined;
  const operation = getOperationAST(document, operationName);
  if (!operation) {
    return fail(400, operationName ? `Unknown operation named "${operationName}".` : 'Name the operation to run.', 'BAD_REQUEST');
  }
  if (operation.operation === 'subscription') {
    return fail(400, 'Subscriptions run over the WebSocket at /graphql.', 'BAD_REQUEST');
  }
  const rootFields = rootFieldNames(operation);
  const context = await buildContext(services, bearerToken(req.authorization));
  if (context.tokenProblem && !rootFields.every((f) => publicFields.has(f))) {
    return { status: 200, body: { errors: [tokenError(context.tokenProblem).toJSON()] }, rootFields };
  }
  const result = (await execute({
    schema,
    document,
    operationName,
    variableValues: params.variables as Record<string, unknown> | undefined,
    contextValue: context,
    fieldResolver: recordFieldResolver,
  })) as ExecutionResult;
  const body: GraphQLResponse['body'] = {};
  if (result.errors?.length) body.errors = result.errors.map((e) => maskError(e).toJSON());
  if ('data' in result) body.data = result.data;
  return { status: 200, body, rootFields };
}

function rootFieldNames(operation: OperationDefinitionNode): string[] {
  return operation.selectionSet.selections.flatMap((s) => (s.kind === 'Field' ? [s.name.value] : []));
}

/** The first key of a prototype-polluting name found at any depth, or null. */
export function findForbiddenKey(value: unknown, depth = 0): string | null {
  if (depth > 64 || value === null || typeof value !== 'object') return null;
  for (const key of Object.keys(value)) {
    if (FORBIDDEN_KEYS.has(key)) return key;
    const found = findForbiddenKey((value as Record<string, unknown>)[key], depth + 1);
    if (found) return found;
  }
  return null;
}
