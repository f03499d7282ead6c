import { Radio } from '@/core/ui/kit/Radio';
import styles from './Exam.module.css';

export interface SettingToggleProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label: string;
  disabled?: boolean;
}

/** One on/off setting: its label beside a switch; a click gives the opposite value. */
export function SettingToggle({ checked, onChange, label, disabled }: SettingToggleProps) {
  return (
    <Radio
      value={checked}
      // A stored setting may be missing (shown off): a click then turns it on.
      setValue={() => onChange(!checked)}
      on={label}
      off={label}
      disabled={disabled}
      containerClass={styles.toggle}
    />
  );
}
