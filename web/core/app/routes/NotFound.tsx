import { useLocation } from 'react-router-dom';
import { FallbackButtons } from './FallbackComponent';
import styles from './FallbackComponent.module.css';

export function NotFound() {
  const { pathname } = useLocation();
  return (
    <div className={styles.container}>
      <div className={styles.card}>
        <div className={styles.icon} aria-hidden="true">
          ⚠️
        </div>
        <h1 className={styles.title}>404 - Page Not Found</h1>
        <p className={styles.message}>No page found at {pathname}</p>
        <FallbackButtons />
      </div>
    </div>
  );
}
