import { useMemo, useState, type ReactNode } from 'react';
import styles from './Catalogue.module.css';

/** The search text and category a catalogue screen filters by. */
export interface CatalogueFilter {
  category: string;
  search: string;
}

/**
 * A catalogue's search box and category filter, the records they leave shown and the categories to pick
 * from; `header` is what `CatalogueHeader` takes of them.
 */
export function useCatalogueFilter<T>(
  items: readonly T[],
  visible: (items: readonly T[], filter: CatalogueFilter) => T[],
  categoriesOf: (items: readonly T[]) => string[],
) {
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('');
  const shown = useMemo(() => visible(items, { category, search }), [visible, items, category, search]);
  const categories = useMemo(() => categoriesOf(items), [categoriesOf, items]);
  return {
    category,
    shown,
    header: { search, onSearch: setSearch, category, categories, onCategory: setCategory },
  };
}

/**
 * A catalogue's cards, named by its `noun` ("awards"): "Loading awards…" while the first read runs, and
 * "No awards yet — create one to get started." when none is shown.
 */
export function CatalogueCards({
  noun,
  loading,
  empty,
  children,
}: {
  noun: string;
  loading: boolean;
  empty: boolean;
  children: ReactNode;
}) {
  if (loading) return <p className={styles.muted}>{`Loading ${noun}…`}</p>;
  if (empty) return <p className={styles.muted}>{`No ${noun} yet — create one to get started.`}</p>;
  return (
    <ul className={styles.cards} aria-label={noun.charAt(0).toUpperCase() + noun.slice(1)}>
      {children}
    </ul>
  );
}
