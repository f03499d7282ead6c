export { personName, studentDirectory } from './sectionParts.js';
