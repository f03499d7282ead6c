import { moveItem } from '../utils/websiteRules';
import styles from './Website.module.css';

export interface ListItemControlsProps<T> {
  list: readonly T[];
  index: number;
  /** Receives the list after the move or the removal. */
  onChange: (list: T[]) => void;
}

/** Move an item of a list up or down, or remove it. */
export function ListItemControls<T>({ list, index, onChange }: ListItemControlsProps<T>) {
  return (
    <div className={styles.controls}>
      <button
        type="button"
        aria-label="Move up"
        disabled={index === 0}
        onClick={() => onChange(moveItem(list, index, index - 1))}
      >
        ↑
      </button>
      <button
        type="button"
        aria-label="Move down"
        disabled={index === list.length - 1}
        onClick={() => onChange(moveItem(list, index, index + 1))}
      >
        ↓
      </button>
      <button type="button" className={styles.remove} onClick={() => onChange(list.filter((_, i) => i !== index))}>
        Remove
      </button>
    </div>
  );
}
