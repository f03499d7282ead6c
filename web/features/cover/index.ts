export { LessonCoverDialog, type CoverItem } from './components/LessonCoverDialog';
export { noteOrNull } from './utils/coverOption';
