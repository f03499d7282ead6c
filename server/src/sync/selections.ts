/**
 * The fields the page selects under `items` for each collection, gathered from its pull, list and
 * sign-in documents. The GraphQL record types are built from these (see typegen.ts); a field with
 * braces is an object (or list of objects), every other field is a JSON leaf.
 *
 * The page's field lists are the one source: both sides read them from @qen/contract, so a field
 * the page starts to select is a field the server offers.
 */
import { selectionsByCollection } from '@qen/contract';

export const SELECTIONS: Record<string, string[]> = selectionsByCollection();
