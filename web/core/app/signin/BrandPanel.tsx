import styles from './BrandPanel.module.css';
import { useAppVersion } from './useAppVersion';

/** The application's name, version and promise beside the sign-in and unlock forms. */
export function BrandPanel() {
  const version = useAppVersion();
  return (
    <aside className={styles.panel} data-brand-panel="">
      <div className={styles.heading}>
        <img className={styles.logo} src="/logo192.png" alt="app logo" />
        <h1 className={styles.name}>MirevaldTanso</h1>
        {version && <small className={styles.version}>v{version}</small>}
      </div>
      <p className={styles.tagline}>Drive excellence with the smartest tools at your fingertips.</p>
      <div className={styles.banner}>
        <h2 className={styles.bannerTitle}>Your school deserves more</h2>
        <p>Make management a breeze and focus on what matters most – student success!</p>
      </div>
    </aside>
  );
}
