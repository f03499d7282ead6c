import { Icon } from '@mdi/react';
import { Fragment, type ReactNode } from 'react';
import { Menu } from '@/core/ui/kit/Menu';
import styles from './QuestionBank.module.css';

export interface HeaderLabel {
  label: string;
  cls?: string;
  color?: string;
  exclude?: boolean;
}

export interface HeaderButton {
  text: string;
  text2?: string;
  path?: string;
  path2?: string;
  onClick?: () => void;
  disabled?: boolean;
  className?: string;
}

export interface HeaderTab {
  key: string;
  label: string;
  extraLabel?: ReactNode;
}

export interface GenericHeaderProps {
  title: ReactNode;
  desc?: ReactNode;
  entity?: string;
  LABEL_META?: Readonly<Record<string, HeaderLabel>>;
  counts?: Readonly<Record<string, number>>;
  filtered?: readonly unknown[];
  filterStatus?: string;
  setFilterStatus?: (status: string) => void;
  search?: string;
  setSearch?: (text: string) => void;
  searchPlaceholder?: string;
  useFilter?: boolean;
  showFilterOnly?: boolean;
  simpleHeader?: boolean;
  tags?: ReadonlyArray<{ path?: string; tag?: ReactNode }>;
  topbarBtns?: readonly HeaderButton[];
  TABS?: readonly HeaderTab[];
  tab?: string;
  setTab?: (key: string) => void;
  loading?: boolean;
  children?: ReactNode;
}

const cx = (...names: Array<string | false | undefined | null>) => names.filter(Boolean).join(' ');

/** A page header: title, chips and actions; the count strip; search and status pills; tabs. */
export function GenericHeader({
  title,
  desc,
  entity = 'item',
  LABEL_META = {},
  counts = {},
  filtered,
  filterStatus = '',
  setFilterStatus,
  search = '',
  setSearch,
  searchPlaceholder = 'Search',
  useFilter = false,
  showFilterOnly = false,
  simpleHeader = false,
  tags = [],
  topbarBtns = [],
  TABS = [],
  tab,
  setTab,
  loading = false,
  children,
}: GenericHeaderProps) {
  const keys = Object.keys(LABEL_META);
  const shown = filtered?.length ?? 0;
  return (
    <header className={styles.header}>
      <div className={styles.headerTop}>
        <div>
          <h1 className={styles.headerTitle}>{title}</h1>
          {desc && <p className={styles.headerDesc}>{desc}</p>}
        </div>
        {tags
          .filter((t) => t.tag)
          .map((t, i) => (
            <span key={i} className={styles.chip}>
              {t.path && <Icon path={t.path} size={0.6} aria-hidden="true" />}
              {t.tag}
            </span>
          ))}
        <div className={styles.headerActions}>
          {topbarBtns.map((button, i) => (
            <Fragment key={button.text}>
              {i > 0 && <span className={styles.divider} aria-hidden="true" />}
              {button.path ? (
                <Menu
                  path={button.path}
                  path2={button.path2}
                  text={button.text}
                  onClick={button.onClick}
                  disabled={button.disabled}
                  className={button.className}
                />
              ) : (
                <button
                  type="button"
                  className={cx(styles.button, button.className)}
                  onClick={button.onClick}
                  disabled={button.disabled}
                >
                  {loading && button.text2 ? (
                    <>
                      <span className={styles.smallSpinner} aria-hidden="true" />
                      {button.text2}...
                    </>
                  ) : (
                    button.text
                  )}
                </button>
              )}
            </Fragment>
          ))}
        </div>
      </div>
      <div className={styles.sticky}>
        {keys.length > 0 && (
          <div className={styles.counts}>
            {keys.map((key) => {
              const meta = LABEL_META[key];
              const n = counts[key] ?? 0;
              return simpleHeader ? (
                <div key={key} className={styles.countCell} data-testid={`count-${key}`}>
                  <span className={styles.countLabel}>{meta.label}</span> <strong>{n}</strong>
                </div>
              ) : (
                <div key={key} className={styles.countCell} data-testid={`count-${key}`}>
                  <strong className={cx(styles.countNumber, meta.color && styles[`tone-${meta.color}`])}>{n}</strong>{' '}
                  <span className={styles.countLabel}>{meta.label}</span>
                </div>
              );
            })}
          </div>
        )}
        {useFilter && (
          <div className={styles.filterRow}>
            {!showFilterOnly && (
              <label className={styles.search}>
                <span aria-hidden="true">⌕</span>
                <input
                  type="search"
                  aria-label={searchPlaceholder}
                  placeholder={searchPlaceholder}
                  value={search}
                  onChange={(event) => setSearch?.(event.target.value)}
                />
              </label>
            )}
            {[
              ['', 'All'] as const,
              ...keys.filter((k) => !LABEL_META[k].exclude).map((k) => [k, LABEL_META[k].label] as const),
            ].map(([key, label]) => (
              <button
                key={key || 'all'}
                type="button"
                className={cx(styles.pill, filterStatus === key && styles.pillActive)}
                aria-pressed={filterStatus === key}
                onClick={() => setFilterStatus?.(key)}
              >
                {label}
              </button>
            ))}
            <span className={styles.shownCount}>
              {shown} {entity}
              {shown === 1 ? '' : 's'}
            </span>
          </div>
        )}
      </div>
      {children && <div className={styles.headerChildren}>{children}</div>}
      {TABS.length > 0 && (
        <div className={styles.tabs} role="tablist">
          {TABS.map((t) => (
            <button
              key={t.key}
              type="button"
              role="tab"
              aria-selected={tab === t.key}
              className={cx(styles.tab, tab === t.key && styles.tabActive)}
              onClick={() => setTab?.(t.key)}
            >
              {t.label}
              {t.extraLabel !== undefined && t.extraLabel !== null && (
                <span className={styles.tabBadge}>{t.extraLabel}</span>
              )}
            </button>
          ))}
        </div>
      )}
    </header>
  );
}
