import type { PushRule } from '../../sync/pushRules.js';

/**
 * The administrator's queued changes of the school's structure: the generic checks, with each
 * reference naming the right kind of record of the school (a section's class level, class teacher
 * and room; a term's session; an assessment's term). Class levels name nothing else.
 */
export const STRUCTURE_PUSH_RULES: Readonly<Record<string, PushRule>> = {
  classes: { refs: {} },
  class_sections: { refs: { class: 'classes', classTeacher: 'teachers', roomFacility: 'facilities' } },
  terms: { refs: { session: 'sessions' } },
  cass: { refs: { term: 'terms' } },
};
