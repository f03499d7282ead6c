import { Icon } from '@mdi/react';
import type { MouseEvent, ReactNode } from 'react';
import { useLocation, useNavigate, useResolvedPath } from 'react-router-dom';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { setUnsavedSettings } from '@/core/app/store/settingsSlice';
import styles from './Frame.module.css';

export const UNSAVED_SETTINGS_WARNING = 'Changes have not been saved. Save changes or click again to ignore';

export interface NavProps {
  /** Target relative to the role root, or -1 for one step back. */
  to?: string | -1;
  /** SVG path data of the icon. */
  path?: string;
  /** Label, shown beside the icon while the pointer is over the link (always in a wide sidebar); the only tooltip. */
  text?: string;
  className?: string;
  linkClassName?: string;
  /** Replaces the navigation when given. */
  onClick?: () => void;
  /** Never styled active. */
  hideActive?: boolean;
}

/** One sidebar or top-bar link. */
export function Nav({ to = '', path, text, className, linkClassName, onClick, hideActive = false }: NavProps) {
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const unsavedSettings = useAppSelector((state) => state.settings.unsavedSettings);
  const { pathname } = useLocation();
  const resolved = useResolvedPath(to === -1 ? '.' : to);
  const active = !hideActive && to !== -1 && resolved.pathname === pathname.replace(/(.)\/+$/, '$1');
  const href = to === -1 ? undefined : resolved.pathname;

  const handleClick = (event: MouseEvent) => {
    event.preventDefault();
    if (onClick) return onClick();
    if (unsavedSettings) {
      dispatch(setNotification(notify('error', UNSAVED_SETTINGS_WARNING)));
      dispatch(setUnsavedSettings(false));
      return;
    }
    if (to === -1) navigate(-1);
    else navigate(to);
    dispatch(resetNotification());
  };

  return (
    <div className={[styles.nav, className].filter(Boolean).join(' ')}>
      <a
        href={href ?? '#'}
        onClick={handleClick}
        className={[styles.navLink, active ? styles.navActive : '', linkClassName].filter(Boolean).join(' ')}
        aria-current={active ? 'page' : undefined}
        aria-label={text}
      >
        {path && <Icon path={path} size={0.95} aria-hidden="true" />}
        {text && <span className={styles.navText}>{text}</span>}
      </a>
    </div>
  );
}

/** The sidebar's navigation element. */
export function NavContainer({ children }: { children?: ReactNode }) {
  return <nav className={styles.navContainer}>{children}</nav>;
}

export function NavDivider() {
  return <div role="separator" aria-hidden="true" className={styles.navDivider} />;
}
