// What other areas use of the clubs: which clubs still count (the student form offers them as
// extracurricular activities).
export { isActiveClub, isDeleted } from './utils/clubs';
