/**
 * Where each school's CASS score rule is kept: one record per school under its id, apart from the
 * school record, which the sync serves; only `updateCassScoreRules` writes it.
 */
export const CASS_SCORE_RULES = 'cassScoreRules';
