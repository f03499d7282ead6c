import { mdiArrowDown, mdiArrowUp } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import type { DetailTable } from '@/core/data/analytics/schoolAnalytics';
import { KitButton, kitStyles, KitDialog } from '@/core/ui/compact/kit';
import { toCsv } from '@/core/ui/csv/csv';
import { downloadCsv } from '@/features/csv';
import { countLine, nextSort, searchRows, sortRows, type DetailSort } from '../utils/detailRows';
import { slug } from '../utils/sectionText';
import styles from './Analytics.module.css';

export interface AnalyticsDetailDrawerProps {
  detail: DetailTable;
  onClose: () => void;
  /** The start of the CSV file's name; the table's title follows it. */
  fileBase?: string;
}

const shown = (value: unknown) => (value === null || value === undefined || value === '' ? '—' : String(value));

/** One detail table over the page: searchable, sortable by any column, and saved as CSV. */
export function AnalyticsDetailDrawer({ detail, onClose, fileBase = 'analytics' }: AnalyticsDetailDrawerProps) {
  const navigate = useNavigate();
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState<DetailSort | null>(null);
  const searchBox = useRef<HTMLInputElement>(null);
  const rows = useMemo(() => sortRows(searchRows(detail.rows, detail.columns, search), sort), [detail, search, sort]);

  // The drawer opens on its search box rather than its first button.
  useEffect(() => {
    searchBox.current?.focus();
  }, []);

  const saveCsv = () => downloadCsv(toCsv(detail.columns, rows), `${fileBase}-${slug(detail.title)}.csv`);

  return (
    <KitDialog
      className={styles.drawer}
      backdropClassName={styles.backdrop}
      label={detail.title}
      onClose={onClose}
      outsideCloses
    >
      <div className={styles.drawerHead}>
        <h2>{detail.title}</h2>
        <span className={styles.note}>{countLine(rows.length, detail.rows.length)}</span>
        <input
          ref={searchBox}
          className={kitStyles.input}
          placeholder="Search"
          aria-label="Search"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        <KitButton
          kind="ghost"
          title="Download these rows as a spreadsheet file"
          disabled={rows.length === 0}
          onClick={saveCsv}
        >
          CSV
        </KitButton>
        <KitButton kind="ghost" onClick={onClose}>
          Close
        </KitButton>
      </div>
      {rows.length === 0 ? (
        <p className={styles.message}>Nothing to show.</p>
      ) : (
        <div className={styles.tableWrap}>
          <table className={styles.table}>
            <thead>
              <tr>
                {detail.columns.map((column) => (
                  <th
                    key={column.key}
                    className={column.align === 'right' ? styles.right : undefined}
                    aria-sort={
                      sort?.key === column.key ? (sort.direction === 'desc' ? 'descending' : 'ascending') : undefined
                    }
                  >
                    <button type="button" onClick={() => setSort((s) => nextSort(s, column.key))}>
                      {column.label}
                      {sort?.key === column.key && (
                        <Icon path={sort.direction === 'desc' ? mdiArrowDown : mdiArrowUp} size={0.55} aria-hidden />
                      )}
                    </button>
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row, i) => (
                <tr
                  key={i}
                  className={row.to ? styles.clickable : undefined}
                  title={row.to ? 'Open' : undefined}
                  onClick={
                    row.to
                      ? () => {
                          // The table belongs to the page left behind.
                          onClose();
                          navigate(row.to!);
                        }
                      : undefined
                  }
                >
                  {detail.columns.map((column) => (
                    <td key={column.key} className={column.align === 'right' ? styles.right : undefined}>
                      {shown(row[column.key])}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </KitDialog>
  );
}
