import { useId, useState } from 'react';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import styles from './Exam.module.css';

export interface PickerOption {
  id: string;
  label: string;
}

export interface SearchableMultiPickerProps {
  label: string;
  helperText?: string;
  options: readonly PickerOption[];
  selectedIds: readonly string[];
  onChange: (ids: string[]) => void;
}

/** Ticks any number of options out of a long list, narrowed by a search box. */
export function SearchableMultiPicker({
  label,
  helperText,
  options,
  selectedIds,
  onChange,
}: SearchableMultiPickerProps) {
  const [search, setSearch] = useState('');
  const baseId = useId();
  const wanted = search.trim().toLowerCase();
  const shown = wanted ? options.filter((o) => o.label.toLowerCase().includes(wanted)) : options;
  const toggle = (id: string) =>
    onChange(selectedIds.includes(id) ? selectedIds.filter((s) => s !== id) : [...selectedIds, id]);

  return (
    <div className={styles.picker} role="group" aria-label={label}>
      <span className={styles.pickerLabel}>{label}</span>
      <input
        type="search"
        className={styles.search}
        placeholder={`Search ${label.toLowerCase()}…`}
        aria-label={`Search ${label.toLowerCase()}`}
        value={search}
        onChange={(e) => setSearch(e.target.value)}
      />
      <div className={styles.pickerList}>
        {shown.length === 0 ? (
          <span className={styles.hint}>No matches</span>
        ) : (
          shown.map((option) => (
            <CheckBox
              key={option.id}
              id={`${baseId}-${option.id}`}
              label={option.label}
              checked={selectedIds.includes(option.id)}
              setChecked={() => toggle(option.id)}
            />
          ))
        )}
      </div>
      {selectedIds.length > 0 && <span className={styles.count}>{selectedIds.length} selected</span>}
      {helperText && <span className={styles.hint}>{helperText}</span>}
    </div>
  );
}
