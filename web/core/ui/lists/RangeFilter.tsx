import { Slider } from '@/core/ui/kit/Slider';
import styles from './RangeFilter.module.css';

export interface RangeFilterProps {
  /** The slider's ends; 0 or absent gives 0..100. */
  min?: number;
  max?: number;
  start: number;
  stop: number;
  onChange: (range: { min: number; max: number }) => void;
  /** The slider's accessible name. */
  label?: string;
}

/** A two-handle slider over whole numbers, with the chosen range's ends shown above it. */
export function RangeFilter({ min, max, start, stop, onChange, label }: RangeFilterProps) {
  const low = min || 0;
  const high = max || 100;
  return (
    <div className={styles.range}>
      <div className={styles.ends}>
        <span>{start}</span>
        <span>{stop}</span>
      </div>
      <Slider
        range
        min={low}
        max={high}
        step={1}
        value={[start, stop]}
        ariaLabelForHandle={label ? [`${label} from`, `${label} to`] : undefined}
        onChange={(value) => {
          if (Array.isArray(value)) onChange({ min: value[0], max: value[1] });
        }}
      />
    </div>
  );
}
