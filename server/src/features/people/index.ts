export { PARENT_LINKS, PARENTS } from './parents.js';
export { adminUpdateTeacher } from './teachers.js';
