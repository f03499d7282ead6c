import { Link, Outlet, useLocation } from 'react-router-dom';
import styles from './StaffAdmin.module.css';

/** The path one segment up: from a delegated screen the admin index, from a nested page the screen itself. */
export function parentPath(pathname: string): string {
  const segments = pathname.replace(/\/+$/, '').split('/');
  return segments.slice(0, -1).join('/') || '/';
}

/** The way back to the admin index around every delegated screen. */
export function StaffAdminFrame() {
  const { pathname } = useLocation();
  return (
    <div className={styles.frame}>
      <Link to={parentPath(pathname)} className={styles.back}>
        ← Admin
      </Link>
      <Outlet />
    </div>
  );
}

export default StaffAdminFrame;
