import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { FEES_STRUCTURE_SETUP } from '../signupDocuments';
import { useStepSave, type StepProps } from '../useStepSave';
import { isSetupFlagSet } from '../wizardSteps';
import { TextField } from './fields';
import { SaveButtons } from './SaveButtons';
import { StepCard } from './StepCard';
import styles from './StepCard.module.css';

export const FEE_TYPES = ['Tuition', 'Exam', 'PTA', 'Extracurricular', 'Miscellaneous'] as const;
type FeeGroup = Record<(typeof FEE_TYPES)[number], number>;
export interface FeesStructure {
  termly: FeeGroup;
  annual: FeeGroup;
}

const zeros = (): FeeGroup => Object.fromEntries(FEE_TYPES.map((type) => [type, 0])) as FeeGroup;

/** The stored structure when there is one, else every fee at 0. */
export function initialFees(stored: unknown): FeesStructure {
  return stored && typeof stored === 'object'
    ? (structuredClone(stored) as FeesStructure)
    : { termly: zeros(), annual: zeros() };
}

/** A typed amount: anything that is not a finite number counts as 0. */
export const feeAmount = (typed: string) => {
  const value = Number(typed);
  return typed.trim() !== '' && Number.isFinite(value) ? value : 0;
};

/** Step 5: termly and annual amounts per fee type. */
export function FeesStructureStep(props: StepProps) {
  const { run, saving, progress, school } = useStepSave(props, 'fees setup progress');
  const [save] = useMutation(FEES_STRUCTURE_SETUP);
  const [fees, setFees] = useState(() => initialFees(school.feesStructure));

  const onSave = () =>
    void run(async () => {
      const { data } = await save({ variables: { input: { id: school.id, feesStructure: fees } } });
      return data?.feesStructureSetup;
    });

  const group = (key: keyof FeesStructure, heading: string) => (
    <fieldset className={styles.grid}>
      <legend>{heading}</legend>
      {FEE_TYPES.map((type) => (
        <TextField
          key={type}
          label={type}
          type="number"
          placeholder="0"
          value={String(fees[key]?.[type] ?? 0)}
          onChange={(typed) =>
            setFees((current) => ({ ...current, [key]: { ...current[key], [type]: feeAmount(typed) } }))
          }
        />
      ))}
    </fieldset>
  );

  return (
    <StepCard
      heading="Set Up Your Fees Structure"
      saving={saving}
      progress={progress}
      checklist={[
        {
          text: 'Set termly and annual amounts for each fee type.',
          isValid: isSetupFlagSet(school, 'feesStructureSet'),
        },
        { text: "Leave amounts at 0 for now and adjust them later in Settings if you're not ready." },
      ]}
    >
      {group('termly', 'Termly')}
      {group('annual', 'Annual')}
      <SaveButtons onSave={onSave} skipText="Skip — use default fees (all 0)" />
    </StepCard>
  );
}
