import { Icon } from '@mdi/react';
import { mdiArrowDown, mdiArrowUp } from '@mdi/js';
import { useState } from 'react';
import {
  ADD_POLICY_CATEGORY,
  RENAME_POLICY_CATEGORY,
  REORDER_POLICY_CATEGORIES,
  SET_POLICY_CATEGORY_VISIBILITY,
} from '../api/policies';
import { usePolicyCategories } from '../hooks/usePolicyCategories';
import { categoryCountText, categoryLabel, movedNames, renameTo, type PolicyCategory } from '../utils/policies';
import styles from './Policies.module.css';

/** The school's policy categories: added, reordered, renamed, hidden or shown, all on the server. */
export function PolicyCategoriesManager() {
  const { categories, loading, change } = usePolicyCategories();
  const [name, setName] = useState('');
  const [adding, setAdding] = useState(false);

  const add = async () => {
    const trimmed = name.trim();
    if (!trimmed) return;
    setAdding(true);
    const done = await change(ADD_POLICY_CATEGORY, { input: { name: trimmed } }, 'Could not add category');
    setAdding(false);
    if (done) setName('');
  };

  const move = (index: number, step: -1 | 1) => {
    const names = movedNames(categories, index, step);
    if (names) void change(REORDER_POLICY_CATEGORIES, { input: { names } }, 'Could not reorder categories');
  };

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <h1 className={styles.title}>Policy Categories</h1>
        <span className={styles.muted}>{categoryCountText(categories.length)}</span>
      </header>
      <div className={styles.toolbar}>
        <input
          className={styles.input}
          placeholder="New category name"
          aria-label="New category name"
          value={name}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') void add();
          }}
        />
        <button type="button" className={styles.button} disabled={adding || !name.trim()} onClick={() => void add()}>
          Add
        </button>
      </div>
      {loading ? (
        <p className={styles.muted}>Loading categories…</p>
      ) : categories.length === 0 ? (
        <p className={styles.muted}>No categories yet — add one above to start filing policies.</p>
      ) : (
        <ul className={styles.cards} aria-label="Policy categories">
          {categories.map((category, index) => (
            <CategoryRow
              key={category.name}
              category={category}
              first={index === 0}
              last={index === categories.length - 1}
              onMove={(step) => move(index, step)}
              onRename={(newName) =>
                change(
                  RENAME_POLICY_CATEGORY,
                  { input: { oldName: category.name, newName } },
                  'Could not rename category',
                )
              }
              onToggle={() =>
                change(
                  SET_POLICY_CATEGORY_VISIBILITY,
                  { name: category.name, isVisible: !category.isVisible },
                  'Could not update visibility',
                )
              }
            />
          ))}
        </ul>
      )}
    </div>
  );
}

interface CategoryRowProps {
  category: PolicyCategory;
  first: boolean;
  last: boolean;
  onMove: (step: -1 | 1) => void;
  onRename: (name: string) => unknown;
  onToggle: () => unknown;
}

function CategoryRow({ category, first, last, onMove, onRename, onToggle }: CategoryRowProps) {
  const [editing, setEditing] = useState<string | null>(null);

  const finish = () => {
    if (editing === null) return;
    const newName = renameTo(category.name, editing);
    setEditing(null);
    if (newName) void onRename(newName);
  };

  return (
    <li className={`${styles.card} ${category.isVisible ? '' : styles.dimmed}`} data-testid="policy-category">
      <div className={styles.row}>
        <button
          type="button"
          className={styles.iconButton}
          title="Move up"
          aria-label="Move up"
          disabled={first}
          onClick={() => onMove(-1)}
        >
          <Icon path={mdiArrowUp} size={0.6} aria-hidden="true" />
        </button>
        <button
          type="button"
          className={styles.iconButton}
          title="Move down"
          aria-label="Move down"
          disabled={last}
          onClick={() => onMove(1)}
        >
          <Icon path={mdiArrowDown} size={0.6} aria-hidden="true" />
        </button>
        {editing === null ? (
          <span data-testid="policy-category-name">{categoryLabel(category)}</span>
        ) : (
          <input
            className={styles.input}
            aria-label="Category name"
            autoFocus
            value={editing}
            onChange={(event) => setEditing(event.target.value)}
            onBlur={finish}
            onKeyDown={(event) => {
              if (event.key === 'Enter') finish();
              if (event.key === 'Escape') setEditing(null);
            }}
          />
        )}
      </div>
      <div className={styles.row}>
        <button type="button" className={styles.iconButton} onClick={() => setEditing(category.name)}>
          Rename
        </button>
        <button type="button" className={styles.iconButton} onClick={() => void onToggle()}>
          {category.isVisible ? 'Hide' : 'Show'}
        </button>
      </div>
    </li>
  );
}
