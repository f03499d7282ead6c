/** The role a teacher record carries when none was chosen (the page keeps no teacher record without one). */
export const DEFAULT_TEACHER_ROLE = 'TEACHER';
