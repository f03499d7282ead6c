import { useState } from 'react';
import { KitDialog } from '@/core/ui/compact/kit';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import { EDUCATION_SYSTEM_PRESETS, type EducationSystem } from '../utils/educationSystem';
import { EducationSystemBuilder } from './EducationSystemBuilder';
import styles from './SessionSetupStep.module.css';

export interface SystemPickerProps {
  chosen: EducationSystem;
  onChoose: (system: EducationSystem) => void;
  onClose: () => void;
}

/** "Select your school's education system": one card per preset, or a system built by hand. */
export function SystemPicker({ chosen, onChoose, onClose }: SystemPickerProps) {
  const [building, setBuilding] = useState(false);
  if (building) return <EducationSystemBuilder onSave={onChoose} onCancel={() => setBuilding(false)} />;
  return (
    <KitDialog className={styles.picker} label="Select your school's education system" onClose={onClose}>
      <h3>Select your school&apos;s education system</h3>
      <div className={styles.presets}>
        {EDUCATION_SYSTEM_PRESETS.map((preset, index) => (
          <div key={preset.system} className={styles.preset}>
            <CheckBox
              id={`preset-${index}`}
              label={preset.system}
              checked={preset.system === chosen.system}
              setChecked={() => onChoose(preset)}
            />
            <span>System: {preset.system}</span>
            <span>Terms: {preset.terms.join(', ')}</span>
            <span>Cass: {preset.cass.map((name, i) => `${name} (${preset.cassPercentages[i]}%)`).join(', ')}</span>
            <span>Categories: {preset.categories.map((category) => category.name).join(', ')}</span>
            <span>Classes: {preset.classes.join(', ')}</span>
          </div>
        ))}
      </div>
      <div className={styles.pickerFoot}>
        <button type="button" onClick={onClose}>
          Close
        </button>
        <span>Can&apos;t find what you&apos;re looking for?</span>
        <button type="button" onClick={() => setBuilding(true)}>
          Create yours
        </button>
      </div>
    </KitDialog>
  );
}
