/** The administrator's pull and push documents, keyed by constant (`GET_SCHOOL_CHANGES`, `SYNC_SCHOOL`). */
import { ADMIN_SYNC_ROWS } from '@qen/contract';
import { ADMIN_PULL_SELECTIONS } from '@qen/contract';
import { buildSyncDocumentSet } from './syncDocumentSet';

export const adminSyncDocumentSet = buildSyncDocumentSet(
  ADMIN_SYNC_ROWS,
  (store) => ADMIN_PULL_SELECTIONS[store] ?? null,
);

export const ADMIN_SYNC_DOCUMENTS = adminSyncDocumentSet.documents;
