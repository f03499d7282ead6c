import { GraphQLError, type ASTVisitor, type ValidationContext } from 'graphql';

/**
 * Keys that would reach an object's prototype when a copy assigns them (`out[key] = value`,
 * `Object.assign`). No input of this server may carry them, at any depth, from any transport.
 */
export const FORBIDDEN_KEYS: ReadonlySet<string> = new Set(['__proto__', 'constructor', 'prototype']);

/** How deep caller data may nest; the page's deepest records stay well inside it. */
export const MAX_INPUT_DEPTH = 32;

/** Caller data this server will not read, with the reason the caller is told. */
export class InputRefused extends Error {}

/**
 * A deep copy of JSON-like caller data in which every object has no prototype, so no later copy
 * or lookup can reach `Object.prototype` through it. Throws InputRefused for a forbidden key or
 * for data nested deeper than MAX_INPUT_DEPTH (checked before any recursion goes further).
 * `where` names the input in the message ("variables", "the request body").
 */
export function plainCopy(value: unknown, where: string, depth = 0): unknown {
  if (value === null || typeof value !== 'object') return value;
  if (depth >= MAX_INPUT_DEPTH)
    throw new InputRefused(`The data in ${where} is nested more than ${MAX_INPUT_DEPTH} levels deep.`);
  if (Array.isArray(value)) return value.map((item) => plainCopy(item, where, depth + 1));
  const out: Record<string, unknown> = Object.create(null);
  for (const key of Object.keys(value)) {
    if (FORBIDDEN_KEYS.has(key)) throw new InputRefused(`The key "${key}" is not allowed in ${where}.`);
    out[key] = plainCopy((value as Record<string, unknown>)[key], where, depth + 1);
  }
  return out;
}

/** Parses JSON text into prototype-free data (see plainCopy); throws InputRefused for bad text too. */
export function parsePlainJson(text: string, where: string): unknown {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw new InputRefused(`The data in ${where} is not valid JSON.`);
  }
  return plainCopy(parsed, where);
}

/** True for a non-null object that is not a list (prototype or not). */
export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * A validation rule refusing forbidden keys in object literals of the document itself
 * (`data: { __proto__: … }`): graphql-js builds those objects without a prototype, so the key
 * survives until some later copy turns it into one.
 */
export function noPrototypeKeysRule(context: ValidationContext): ASTVisitor {
  return {
    ObjectField(node) {
      if (FORBIDDEN_KEYS.has(node.name.value)) {
        context.reportError(
          new GraphQLError(`The key "${node.name.value}" is not allowed in a GraphQL value.`, { nodes: node }),
        );
      }
    },
  };
}
