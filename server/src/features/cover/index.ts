export { seedCoverRules } from './coverShared.js';
export { planCoverIfAway } from './coverPlanCore.js';
