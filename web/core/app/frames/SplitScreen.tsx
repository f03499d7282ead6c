import { Icon } from '@mdi/react';
import type { ComponentType, ReactNode } from 'react';
import { Outlet, useLocation } from 'react-router-dom';
import { ActiveSession } from './ActiveSession';
import styles from './SplitScreen.module.css';

export interface SectionTab {
  name: string;
  /** Icon path data. */
  path?: string;
  icon?: ComponentType;
  /** The path segment that marks the tab active. */
  pathname?: string;
  onClick?: () => void;
  isActive?: (pathname: string) => boolean;
  disableActive?: boolean;
}

export interface SplitScreenProps {
  header?: string;
  navs?: readonly SectionTab[];
  sideClassName?: string;
  Footer?: ComponentType;
  showFooter?: boolean;
  showHeader?: boolean;
  showSideBar?: boolean;
  /** Shown above the routed child: a frame's own tab bar. */
  top?: ReactNode;
}

export function isTabActive(tab: SectionTab, pathname: string): boolean {
  if (tab.disableActive) return false;
  if (typeof tab.isActive === 'function') return tab.isActive(pathname);
  return tab.pathname != null && pathname.split('/').includes(tab.pathname);
}

/** A section's second-level layout: a sidebar of tabs beside the routed child. */
export function SplitScreen({
  header,
  navs = [],
  sideClassName,
  Footer = ActiveSession,
  showFooter = true,
  showHeader = true,
  showSideBar = true,
  top,
}: SplitScreenProps) {
  const { pathname } = useLocation();
  const containerClass = [styles.container, sideClassName, showSideBar ? '' : styles.noSideBar]
    .filter(Boolean)
    .join(' ');
  return (
    <div className={containerClass}>
      {showSideBar && (
        <aside className={styles.side}>
          <div className={styles.brand}>
            {showHeader ? (
              <>
                <img className={styles.logo} src="/logo192.png" alt="MirevaldTanso Logo" />
                <div>
                  <div className={styles.name}>MirevaldTanso</div>
                  {header && <div className={styles.subtitle}>{header}</div>}
                </div>
              </>
            ) : (
              <div className={styles.name}>{header}</div>
            )}
          </div>
          <ul className={styles.tabs}>
            {navs.map((tab) => {
              const TabIcon = tab.icon;
              const active = isTabActive(tab, pathname);
              return (
                <li key={tab.name}>
                  <button
                    type="button"
                    className={[styles.tab, active ? styles.active : ''].filter(Boolean).join(' ')}
                    aria-current={active ? 'page' : undefined}
                    onClick={tab.onClick}
                  >
                    {tab.path ? <Icon path={tab.path} size={0.85} aria-hidden="true" /> : TabIcon ? <TabIcon /> : null}
                    <span>{tab.name}</span>
                  </button>
                </li>
              );
            })}
          </ul>
          {showFooter && <Footer />}
        </aside>
      )}
      <div className={styles.outlet}>
        {top}
        <Outlet />
      </div>
    </div>
  );
}
