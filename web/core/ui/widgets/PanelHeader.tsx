import { mdiFilterVariant, mdiPlus, mdiRefresh } from '@mdi/js';
import type { ReactNode } from 'react';
import { Menu } from '@/core/ui/kit/Menu';
import styles from './PanelHeader.module.css';

export interface PanelHeaderProps {
  title: ReactNode;
  subtitle?: ReactNode;
  addHandler?: () => void;
  filterHandler?: () => void;
  refreshHandler?: () => void;
  /** Shown on the right instead of the icon buttons. */
  children?: ReactNode[];
  className?: string;
}

const nothing = () => undefined;

/** A panel's heading with its actions; "Add" is always offered when no children are given. */
export function PanelHeader({
  title,
  subtitle,
  addHandler = nothing,
  filterHandler,
  refreshHandler,
  children,
  className,
}: PanelHeaderProps) {
  return (
    <div className={[styles.header, className ?? ''].join(' ')}>
      <div className={styles.row}>
        <h2>{title}</h2>
        <div className={styles.actions}>
          {children && children.length > 0 ? (
            children
          ) : (
            <>
              {refreshHandler && <Menu path={mdiRefresh} text="Refresh" onClick={refreshHandler} />}
              {filterHandler && <Menu path={mdiFilterVariant} text="Filter" onClick={filterHandler} />}
              <Menu path={mdiPlus} text="Add" onClick={addHandler} />
            </>
          )}
        </div>
      </div>
      {subtitle && <p className={styles.subtitle}>{subtitle}</p>}
    </div>
  );
}
