import type { EventFilters } from '../utils/eventFilters';
import { countText } from '../utils/eventFilters';
import { EVENT_CATEGORIES, EVENT_TYPES } from '../utils/eventLabels';
import styles from './Events.module.css';

export interface EventFilterBarProps {
  filters: EventFilters;
  onChange: (filters: EventFilters) => void;
  /** The number of matching events; the calendar shows none. */
  count?: number;
}

/** Search, category and type over the school's events. */
export function EventFilterBar({ filters, onChange, count }: EventFilterBarProps) {
  return (
    <div className={styles.filterBar}>
      <input
        type="search"
        aria-label="Search events"
        placeholder="Search events…"
        value={filters.search}
        onChange={(e) => onChange({ ...filters, search: e.target.value })}
      />
      <select
        aria-label="Category"
        value={filters.category}
        onChange={(e) => onChange({ ...filters, category: e.target.value })}
      >
        <option value="">All categories</option>
        {Object.entries(EVENT_CATEGORIES).map(([key, { label }]) => (
          <option key={key} value={key}>
            {label}
          </option>
        ))}
      </select>
      <select aria-label="Type" value={filters.type} onChange={(e) => onChange({ ...filters, type: e.target.value })}>
        <option value="">All types</option>
        {Object.entries(EVENT_TYPES).map(([key, { label }]) => (
          <option key={key} value={key}>
            {label}
          </option>
        ))}
      </select>
      {count !== undefined && <span className={styles.muted}>{countText(count)}</span>}
    </div>
  );
}
