/**
 * The first pull pages of several stores asked for in one request: a catch-up run over every store
 * would otherwise pay one round trip per store, which on a slow link is most of its time when
 * nothing is new. The request carries each store's own pull operation, aliased, with its own
 * `SyncInput`, so the server answers each exactly as it would alone; a store whose field failed
 * (or whose request did) asks again on its own, and its error is met and reported as before.
 *
 * Only a pull's first page travels this way, and only for a store that pulls from a mark: a first
 * sync of a store is pages of records, and its answer would sit in memory while earlier stores sync.
 */
import {
  Kind,
  visit,
  type DefinitionNode,
  type DocumentNode,
  type FieldNode,
  type FragmentDefinitionNode,
  type OperationDefinitionNode,
  type VariableDefinitionNode,
} from 'graphql';
import type { SyncChangesPage, SyncConfig, SyncInput } from '../wire';
import type { SyncClient } from './ports';

/**
 * What one bundled request may carry, well inside what a school server takes in one request (the
 * stand-in allows 50 aliases and 2,500 fields): selected fields counted as the server counts them,
 * with the type name the client adds to every selection.
 */
export const BUNDLE_MAX_STORES = 24;
export const BUNDLE_MAX_FIELDS = 1_000;

/** The operation's name ends with "Changes", so the client counts it as background sync traffic. */
const BUNDLE_OPERATION = 'GetBundledStoreChanges';

/** A store's pull operation taken apart: its root field, its fragments and its size. */
interface PullParts {
  field: FieldNode;
  variable: VariableDefinitionNode;
  fragments: FragmentDefinitionNode[];
  fields: number;
}

const partsCache = new WeakMap<DocumentNode, PullParts | null>();

/**
 * The root field of a pull document whose one operation takes the one variable `input` and selects
 * one field; null for any other shape, which then never travels bundled.
 */
function pullParts(document: DocumentNode): PullParts | null {
  if (partsCache.has(document)) return partsCache.get(document)!;
  const operations = document.definitions.filter(
    (d): d is OperationDefinitionNode => d.kind === Kind.OPERATION_DEFINITION,
  );
  const [operation] = operations;
  const [field] = operation?.selectionSet.selections ?? [];
  const [variable] = operation?.variableDefinitions ?? [];
  let parts: PullParts | null = null;
  if (
    operations.length === 1 &&
    operation.operation === 'query' &&
    operation.selectionSet.selections.length === 1 &&
    field?.kind === Kind.FIELD &&
    operation.variableDefinitions?.length === 1 &&
    variable.variable.name.value === 'input'
  ) {
    let fields = 0;
    visit(document, {
      Field: () => void (fields += 1),
      SelectionSet: () => void (fields += 1),
    });
    const fragments = document.definitions.filter(
      (d): d is FragmentDefinitionNode => d.kind === Kind.FRAGMENT_DEFINITION,
    );
    parts = { field, variable, fragments, fields };
  }
  partsCache.set(document, parts);
  return parts;
}

/** Whether a store's pull can travel in a bundle. */
export function canBundle(config: SyncConfig): boolean {
  return pullParts(config.syncQuery) !== null;
}

const aliasOf = (index: number) => `store${index}`;
const variableOf = (index: number) => `input${index}`;

/** One query carrying the pulls of `configs`, the i-th aliased `store<i>` with the variable `input<i>`. */
export function bundledPullDocument(configs: readonly SyncConfig[]): DocumentNode {
  const variables: VariableDefinitionNode[] = [];
  const fields: FieldNode[] = [];
  const fragments = new Map<string, FragmentDefinitionNode>();
  configs.forEach((config, index) => {
    const parts = pullParts(config.syncQuery);
    if (!parts) throw new Error(`The pull of "${config.storeName}" cannot be bundled`);
    const name = { kind: Kind.NAME, value: variableOf(index) } as const;
    variables.push({ ...parts.variable, variable: { ...parts.variable.variable, name } });
    const renamed = visit(parts.field, {
      Variable: (node) => (node.name.value === 'input' ? { ...node, name } : undefined),
    });
    fields.push({ ...renamed, alias: { kind: Kind.NAME, value: aliasOf(index) } });
    for (const fragment of parts.fragments) fragments.set(fragment.name.value, fragment);
  });
  const operation: OperationDefinitionNode = {
    kind: Kind.OPERATION_DEFINITION,
    operation: 'query' as OperationDefinitionNode['operation'],
    name: { kind: Kind.NAME, value: BUNDLE_OPERATION },
    variableDefinitions: variables,
    directives: [],
    selectionSet: { kind: Kind.SELECTION_SET, selections: fields },
  };
  const definitions: DefinitionNode[] = [operation, ...fragments.values()];
  return { kind: Kind.DOCUMENT, definitions };
}

/** `configs` in order, cut into groups that each fit one bundled request. */
export function bundleGroups(configs: readonly SyncConfig[]): SyncConfig[][] {
  const groups: SyncConfig[][] = [];
  let group: SyncConfig[] = [];
  let fields = 0;
  for (const config of configs) {
    const size = pullParts(config.syncQuery)?.fields ?? Infinity;
    if (size > BUNDLE_MAX_FIELDS) continue;
    if (group.length >= BUNDLE_MAX_STORES || fields + size > BUNDLE_MAX_FIELDS) {
      groups.push(group);
      group = [];
      fields = 0;
    }
    group.push(config);
    fields += size;
  }
  if (group.length > 0) groups.push(group);
  return groups;
}

/** A first page asked for ahead: the mark it was asked from, and the page, or null when it is not to be had. */
export interface AskedPage {
  since: string;
  page: Promise<Partial<SyncChangesPage> | null>;
}

/**
 * Asks, in as few requests as fit, the first page of each store in `inputs` (a store to its
 * `SyncInput`, each with its mark). Answers at once, a store to its page to come; a page whose
 * field or request failed comes as null.
 */
export function askFirstPages(
  client: SyncClient,
  configs: readonly SyncConfig[],
  inputs: ReadonlyMap<string, SyncInput & { since: string }>,
): Map<string, AskedPage> {
  const asked = new Map<string, AskedPage>();
  const bundled = configs.filter((c) => inputs.has(c.storeName) && canBundle(c));
  for (const group of bundleGroups(bundled)) {
    const variables: Record<string, unknown> = {};
    group.forEach((config, index) => (variables[variableOf(index)] = inputs.get(config.storeName)));
    const answer = client.query<Record<string, SyncChangesPage | null>>({
      query: bundledPullDocument(group),
      variables,
      fetchPolicy: 'no-cache',
      errorPolicy: 'all',
    });
    group.forEach((config, index) => {
      const alias = aliasOf(index);
      const page = answer.then(
        (result) => {
          const failed = result.errors?.some((error) => error.path?.[0] === alias) ?? false;
          const value = result.data?.[alias];
          return failed || !value || typeof value !== 'object' ? null : value;
        },
        () => null,
      );
      asked.set(config.storeName, { since: inputs.get(config.storeName)!.since, page });
    });
  }
  return asked;
}
