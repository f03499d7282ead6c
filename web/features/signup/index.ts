// What other areas use of the set-up wizard: the frame and save of a step they supply.
export { useStepSave, type StepProps } from './useStepSave';
export { StepCard } from './steps/StepCard';
export { SaveButtons } from './steps/SaveButtons';
export { default as stepStyles } from './steps/StepCard.module.css';
export { isSetupFlagSet } from './wizardSteps';
