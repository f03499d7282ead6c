export { setClassTeacher } from './classSections.js';
export { assignmentProblem } from './subjects.js';
