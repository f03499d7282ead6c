export { LessonCoverDialog, type CoverItem } from './components/LessonCoverDialog';
export { CoverPlanDialog, type CoverPlanDialogProps } from './components/CoverPlanDialog';
export { CoverRulesSettings } from './components/CoverRulesSettings';
export { noteOrNull } from './utils/coverOption';
export { wholeWithin } from './utils/coverRules';
