import { useState } from 'react';
import { MAX_SECTION_LENGTH } from '../utils/classList';
import styles from './Classes.module.css';

export interface AddSectionFormProps {
  busy: boolean;
  isOnline: boolean;
  onAdd: (name: string) => void;
  onCancel: () => void;
}

/** The one field of a new section. */
export function AddSectionForm({ busy, isOnline, onAdd, onCancel }: AddSectionFormProps) {
  const [name, setName] = useState('');
  const blocked = !name.trim() || !isOnline || busy;
  return (
    <form
      className={styles.form}
      onSubmit={(event) => {
        event.preventDefault();
        if (!blocked) onAdd(name);
      }}
    >
      <input
        className={styles.input}
        placeholder="Section name, e.g. B"
        aria-label="Section name, e.g. B"
        maxLength={MAX_SECTION_LENGTH}
        value={name}
        autoFocus
        onChange={(event) => setName(event.target.value)}
      />
      <button type="submit" className={styles.button} disabled={blocked}>
        {busy ? 'Adding…' : 'Add'}
      </button>
      <button type="button" className={styles.ghost} onClick={onCancel}>
        Cancel
      </button>
    </form>
  );
}
