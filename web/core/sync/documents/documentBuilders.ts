/**
 * Builds the sync documents from their names and field lists. Every pull, push and list document
 * has one fixed shape, so they are generated rather than written out one by one.
 */
import { parse, type DocumentNode } from 'graphql';

/** "GetSchoolChanges" → "GET_SCHOOL_CHANGES": the constant a document is looked up by. */
export function constantNameOf(operation: string): string {
  return operation
    .replace(/([a-z0-9])([A-Z])/g, '$1_$2')
    .replace(/([A-Z])([A-Z][a-z])/g, '$1_$2')
    .toUpperCase();
}

/** "GetSchoolChanges" → "getSchoolChanges": the root field an operation selects. */
export const rootFieldOf = (operation: string): string => operation[0].toLowerCase() + operation.slice(1);

/** The field of a pulled record that names the temporary id it was created under. */
export const PULL_CREATION_FIELD = 'tempId';

/** The fields a push answer is read through. */
export const SYNC_RESULT_FRAGMENT = `fragment SyncResult on SyncMutationResult {
  success
  syncedIds
  conflicts { id kind reason serverVersion clientVersion }
  idMappings { tempId realId }
}`;

/**
 * A pull: `query <operation>($input: SyncInput!)` selecting hasMore, cursor, lastSync and items —
 * typed fields, or one JSON value of whole records when `selection` is null. Typed items also
 * select `tempId`, the temporary id a record was created under here, by which the engine knows
 * its own new records when the push's answer was lost.
 */
export function pullDocument(operation: string, rootField: string, selection: string | null): DocumentNode {
  const items = selection === null ? 'items' : `items { ${selection} ${PULL_CREATION_FIELD} }`;
  return parse(`query ${operation}($input: SyncInput!) {
  ${rootField}(input: $input) { hasMore cursor lastSync ${items} }
}`);
}

/** A push: `mutation <operation>($input: SyncMutationInput!)` answering through `SyncResult`. */
export function pushDocument(operation: string, rootField: string): DocumentNode {
  return parse(`mutation ${operation}($input: SyncMutationInput!) {
  ${rootField}(input: $input) { ...SyncResult }
}
${SYNC_RESULT_FRAGMENT}`);
}

export interface ListDocumentShape {
  operation: string;
  rootField: string;
  inputType: string;
  /** Whether `$input` is required ("!"). */
  required: boolean;
  selection: string;
  /** The page fields after `items`, in the order the document selects them. */
  pageFields: readonly string[];
}

/** A single-page list query of the on-demand fetch. */
export function listDocument(shape: ListDocumentShape): DocumentNode {
  const bang = shape.required ? '!' : '';
  return parse(`query ${shape.operation}($input: ${shape.inputType}${bang}) {
  ${shape.rootField}(input: $input) { items { ${shape.selection} } ${shape.pageFields.join(' ')} }
}`);
}
