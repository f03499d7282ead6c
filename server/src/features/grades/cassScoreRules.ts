import { normalizeCassScorePolicy, type CassScorePolicy } from '@qen/contract';
import type { Storage } from '../../storage/db.js';

/**
 * Where each school's CASS score rule is kept: one record per school under its id, apart from the
 * school record, which the sync serves; only `updateCassScoreRules` writes it.
 */
export const CASS_SCORE_RULES = 'cassScoreRules';

/** The school's rule as stored, completed with the defaults. */
export function policyOf(storage: Storage, schoolId: string): CassScorePolicy {
  return normalizeCassScorePolicy(storage.getRecord(CASS_SCORE_RULES, schoolId)?.data);
}
