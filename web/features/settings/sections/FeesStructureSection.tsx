import type { ReactNode } from 'react';
import { titleCase } from '@/core/format/textCase';
import { FEES_STRUCTURE_SAVE } from '../api/settingsDocuments';
import { useSettingsPage } from '../SettingsContext';
import { feeRowNames, feesStructureForm, type FeeType } from '../settingsForms';
import { useRecordForm } from '../useRecordForm';
import { NumberRow, SavingSection } from './SavingSection';
import styles from '../Settings.module.css';

/** The starting fees of a school's first term: each fee's termly and annual amount. */
export function FeesStructureSection({ panel }: { panel: ReactNode }) {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, feesStructureForm);
  const feeNames = feeRowNames(school.feeTypes as FeeType[] | undefined, form);
  return (
    <SavingSection
      id="fees"
      request={() => ({
        mutation: FEES_STRUCTURE_SAVE,
        input: { feesStructure: form },
        rootField: 'feesStructureSetup',
        localRecord: { feesStructure: form },
        successMessage: 'Fees structure saved',
      })}
    >
      {panel}
      <p className={styles.muted}>
        These amounts are only the starting point for a school's first term. Each term's fees, a class that pays
        something different, and one student's own fees are set in Finance → Fees, where they are applied to students.
      </p>
      {(['termly', 'annual'] as const).map((period) => (
        <div key={period} className={styles.group}>
          <h3 className={styles.subHeading}>{titleCase(period)} Fees</h3>
          {feeNames.map((name) => (
            <NumberRow
              key={name}
              label={name}
              min={0}
              value={form[period][name] ?? 0}
              onChange={(n) => setForm({ ...form, [period]: { ...form[period], [name]: n } })}
            />
          ))}
        </div>
      ))}
    </SavingSection>
  );
}
