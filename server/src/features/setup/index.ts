export { objectField, runSetupStep } from './setupSteps.js';
