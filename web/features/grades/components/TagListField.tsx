import { useState } from 'react';
import styles from './WeeklyReports.module.css';

export interface TagListFieldProps {
  items: string[];
  placeholder: string;
  onChange: (items: string[]) => void;
  /** Tags shown as warnings (areas for improvement). */
  warn?: boolean;
}

/** A list of short texts: each with a remove button, and a field that adds its trimmed text on Enter or "+ Add". */
export function TagListField({ items, placeholder, onChange, warn = false }: TagListFieldProps) {
  const [draft, setDraft] = useState('');
  const add = () => {
    const text = draft.trim();
    if (!text) return;
    onChange([...items, text]);
    setDraft('');
  };
  return (
    <div>
      <div className={styles.tags}>
        {items.map((item, i) => (
          <span key={`${item}-${i}`} className={styles.tag} data-tone={warn ? 'warn' : undefined}>
            {item}
            <button
              type="button"
              aria-label={`Remove ${item}`}
              onClick={() => onChange(items.filter((_, j) => j !== i))}
            >
              ×
            </button>
          </span>
        ))}
      </div>
      <input
        value={draft}
        maxLength={500}
        placeholder={placeholder}
        aria-label={placeholder}
        onChange={(e) => setDraft(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            add();
          }
        }}
      />
      <button type="button" onClick={add}>
        + Add
      </button>
    </div>
  );
}
