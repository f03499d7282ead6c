import { Icon } from '@mdi/react';
import { mdiCalendarMonth, mdiFormatListBulleted, mdiViewGrid } from '@mdi/js';
import type { ReactNode } from 'react';
import styles from './Header.module.css';

export type ListView = 'grid' | 'list';

export interface HeaderProps {
  title?: ReactNode;
  /** First meta chip: the class name and its section. */
  clxName?: string;
  classSection?: string;
  /** Second meta chip: the term's name. */
  term?: { name?: string | null } | null;
  /** When false, an "Offline" badge follows the title. */
  isOnline?: boolean;
  /** Shown in place of the two meta chips. */
  toolbar?: ReactNode;
  /** With a view, the grid/list toggle is shown. */
  view?: ListView;
  setView?: (view: ListView) => void;
  gridTitle?: string;
  listTitle?: string;
  /** With a handler, the one action button is shown. */
  onClick?: () => void;
  buttonTitle?: string;
  buttonText?: ReactNode;
  /** The action button's icon (an icon path); "⚡" when none. */
  path?: string;
  loading?: boolean;
  /** Wins over `loading` when given. */
  disabled?: boolean;
}

/** The header of a list page: heading and chips (or a toolbar) on the left, view toggle and action on the right. */
export function Header({
  title,
  clxName = '',
  classSection = '',
  term,
  isOnline,
  toolbar,
  view,
  setView,
  gridTitle = 'Grid view',
  listTitle = 'List view',
  onClick,
  buttonTitle,
  buttonText,
  path,
  loading = false,
  disabled,
}: HeaderProps) {
  const busy = disabled ?? loading;
  return (
    <header className={styles.header}>
      <div className={styles.start}>
        {(title || isOnline === false) && (
          <div className={styles.heading}>
            {title && <h1 className={styles.title}>{title}</h1>}
            {isOnline === false && <span className={styles.offline}>Offline</span>}
          </div>
        )}
        {toolbar ?? (
          <div className={styles.chips}>
            {(clxName || classSection) && <span className={styles.chip}>{`${clxName} Section ${classSection}`}</span>}
            {term?.name && (
              <span className={styles.chip}>
                <Icon path={mdiCalendarMonth} size={0.6} aria-hidden="true" />
                {term.name}
              </span>
            )}
          </div>
        )}
      </div>
      <div className={styles.end}>
        {view && (
          <div className={styles.toggle} role="group" aria-label="View">
            {(
              [
                ['grid', gridTitle, mdiViewGrid],
                ['list', listTitle, mdiFormatListBulleted],
              ] as const
            ).map(([name, label, icon]) => (
              <button
                key={name}
                type="button"
                title={label}
                aria-label={label}
                aria-pressed={view === name}
                className={view === name ? styles.active : undefined}
                onClick={() => setView?.(name)}
              >
                <Icon path={icon} size={0.75} aria-hidden="true" />
              </button>
            ))}
          </div>
        )}
        {onClick && (
          <button type="button" className={styles.action} title={buttonTitle} disabled={busy} onClick={onClick}>
            {busy ? (
              <span className={styles.spinner} aria-hidden="true" />
            ) : path ? (
              <Icon path={path} size={0.75} aria-hidden="true" />
            ) : (
              <span aria-hidden="true">⚡</span>
            )}
            {buttonText}
          </button>
        )}
      </div>
    </header>
  );
}
