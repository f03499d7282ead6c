import { Icon } from '@mdi/react';
import { useState, type ComponentType } from 'react';
import { useLocation } from 'react-router-dom';
import { SplitScreen, type SectionTab } from '@/core/app/frames/SplitScreen';
import { initialTabIndex } from '../utils/studentProfile';
import styles from './TabsScreen.module.css';

/** A side entry of a tab. */
export interface TabNav {
  name: string;
  /** Icon path data. */
  path?: string;
  icon?: ComponentType;
  /** The path segment text that marks the entry active. */
  pathname?: string;
  /** Segments in whose presence the entry is never marked active. */
  disableIn?: readonly string[];
  onClick?: () => void;
}

/** A top tab: its name and icon, the path segment that selects it at first, and its side entries. */
export interface ScreenTab {
  name: string;
  path?: string;
  pathname?: string;
  tab?: string;
  navs?: readonly TabNav[];
  onClick?: () => void;
}

export interface TabsScreenProps {
  tabs: readonly ScreenTab[];
  header?: string;
  sideClassName?: string;
  Footer?: ComponentType;
  showFooter?: boolean;
  showHeader?: boolean;
}

/** Whether a side entry is marked: the path contains its pathname and none of its disableIn segments. */
export function isNavActive(nav: TabNav, pathname: string): boolean {
  const segments = pathname.split('/');
  if ((nav.disableIn ?? []).some((segment) => segments.includes(segment))) return false;
  return !!nav.pathname && pathname.includes(nav.pathname);
}

/** A frame of top tabs, each with its own side entries, around the routed page. */
export function TabsScreen({ tabs, header, sideClassName, Footer, showFooter, showHeader }: TabsScreenProps) {
  const { pathname } = useLocation();
  const [selected, setSelected] = useState(() => initialTabIndex(tabs, pathname));
  const current = tabs[selected] ?? tabs[0];
  const navs: SectionTab[] = (current?.navs ?? []).map((nav) => ({
    name: nav.name,
    path: nav.path,
    icon: nav.icon,
    onClick: nav.onClick,
    isActive: (at) => isNavActive(nav, at),
  }));
  const bar = (
    <nav className={styles.tabBar} aria-label="Tabs">
      {tabs.map((tab, index) => (
        <button
          key={tab.name}
          type="button"
          className={[styles.tab, index === selected ? styles.selected : ''].filter(Boolean).join(' ')}
          aria-current={index === selected ? 'page' : undefined}
          onClick={() => {
            tab.onClick?.();
            setSelected(index);
          }}
        >
          {tab.path && <Icon path={tab.path} size={0.75} aria-hidden="true" />}
          <span>{tab.name}</span>
        </button>
      ))}
    </nav>
  );
  return (
    <SplitScreen
      header={header}
      navs={navs}
      sideClassName={sideClassName}
      Footer={Footer}
      showFooter={showFooter}
      showHeader={showHeader}
      top={bar}
    />
  );
}
