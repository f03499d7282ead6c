import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { LEARNING_MODULE_ITEM_OPTIONS } from '../api/learningContent';
import { MAX_MODULE_ITEMS, moveItem, pickerOptions, typeLabel, type ModuleItem } from '../utils/learningContent';
import styles from './CurriculumLibrary.module.css';

/** The items of a module in order, and a search for more to add (never the module itself). */
export function ModuleItemsPicker({
  items,
  onChange,
  excludeId,
}: {
  items: readonly ModuleItem[];
  onChange: (items: ModuleItem[]) => void;
  excludeId?: string | null;
}) {
  const [search, setSearch] = useState('');
  const trimmed = search.trim();
  const { data, loading, error } = useQuery(LEARNING_MODULE_ITEM_OPTIONS, {
    variables: trimmed ? { search: trimmed } : {},
    fetchPolicy: 'cache-and-network',
  });
  const options = pickerOptions(data?.myLearningContent?.items ?? [], items, excludeId);
  const full = items.length >= MAX_MODULE_ITEMS;

  return (
    <section aria-label="Module items">
      <h3>Items in this module ({items.length})</h3>
      {items.length === 0 ? (
        <p className={styles.meta}>Nothing yet. Add items from the list below.</p>
      ) : (
        <ol className={styles.pickerList} aria-label="Items in this module">
          {items.map((item, i) => (
            <li key={item.id} className={styles.pickerRow}>
              <span className={styles.pickerTitle}>
                {item.title} <span className={styles.meta}>{typeLabel(item.type)}</span>
                {!item.isPublished && (
                  <span className={styles.warn}> · not published yet, students won&apos;t see it</span>
                )}
              </span>
              {i > 0 && (
                <KitButton
                  kind="ghost"
                  aria-label={`Move ${item.title} up`}
                  onClick={() => onChange(moveItem(items, i, -1))}
                >
                  ↑
                </KitButton>
              )}
              {i < items.length - 1 && (
                <KitButton
                  kind="ghost"
                  aria-label={`Move ${item.title} down`}
                  onClick={() => onChange(moveItem(items, i, 1))}
                >
                  ↓
                </KitButton>
              )}
              <KitButton kind="ghost" onClick={() => onChange(items.filter((it) => it.id !== item.id))}>
                Remove
              </KitButton>
            </li>
          ))}
        </ol>
      )}
      <KitInput
        value={search}
        placeholder="Search books, videos, pictures, facts…"
        onChange={(e) => setSearch(e.target.value)}
      />
      {error ? (
        <p className={styles.note}>Couldn&apos;t load items: {error.message}</p>
      ) : loading && !data ? (
        <p className={styles.meta}>Loading…</p>
      ) : options.length === 0 ? (
        <p className={styles.meta}>{trimmed ? 'Nothing matches.' : 'No more items to add.'}</p>
      ) : (
        <ul className={styles.pickerList} aria-label="Items to add">
          {options.map((option) => (
            <li key={option.id} className={styles.pickerRow}>
              <span className={styles.pickerTitle}>
                {option.title} <span className={styles.meta}>{typeLabel(option.type)}</span>
                {!option.isPublished && <span className={styles.meta}> · draft</span>}
              </span>
              <KitButton
                kind="ghost"
                aria-label={`Add ${option.title}`}
                disabled={full}
                onClick={() =>
                  onChange([
                    ...items,
                    { id: option.id, type: option.type, title: option.title, isPublished: option.isPublished },
                  ])
                }
              >
                Add
              </KitButton>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
