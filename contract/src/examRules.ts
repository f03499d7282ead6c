/**
 * What the page and the stand-in both hold an assessment to before it is stored, so a record
 * saved offline is never one the server will refuse when it arrives. Plain values only (no imports).
 */

/** The longest assessment name, after its surrounding blanks are dropped. */
export const MAX_EXAM_NAME_LENGTH = 200;

export const EXAM_NAME_TOO_LONG_TEXT = `An assessment name has at most ${MAX_EXAM_NAME_LENGTH} characters.`;

/** Why an entrance exam has no CASS component: shown beside the picker and as the server's refusal. */
export const ENTRANCE_CASS_TEXT =
  "Entrance exams can't be linked to a CASS component — their results must not count toward internal reports.";
