/** The side index of a settings page: who the page belongs to, one button per section, the connection. */
import { mdiChevronRight, mdiWifi, mdiWifiOff } from '@mdi/js';
import { Icon } from '@mdi/react';
import styles from './Settings.module.css';

export interface SettingsIndexEntry {
  id: string;
  label: string;
  icon: string;
}

interface SettingsSideIndexProps {
  entries: readonly SettingsIndexEntry[];
  active: string;
  onPick: (id: string) => void;
  isOnline: boolean;
  /** The picture of the school or person; without one the `initials` stand in. */
  image?: string;
  initials: string;
  name: string;
  /** The line under the name: the role or department. */
  caption: string;
}

export function SettingsSideIndex({
  entries,
  active,
  onPick,
  isOnline,
  image,
  initials,
  name,
  caption,
}: SettingsSideIndexProps) {
  return (
    <aside className={styles.aside}>
      <div className={styles.identity}>
        {image ? (
          <img className={styles.avatar} src={image} alt="" />
        ) : (
          <span className={styles.avatarPlaceholder}>{initials}</span>
        )}
        <div>
          <strong>{name}</strong>
          <small className={styles.muted}>{caption}</small>
        </div>
      </div>
      <nav aria-label="Settings sections" className={styles.index}>
        {entries.map((entry) => (
          <button
            key={entry.id}
            type="button"
            className={[styles.indexButton, active === entry.id ? styles.indexActive : ''].join(' ')}
            aria-current={active === entry.id ? 'true' : undefined}
            onClick={() => onPick(entry.id)}
          >
            <Icon path={entry.icon} size={0.8} />
            <span>{entry.label}</span>
            <Icon path={mdiChevronRight} size={0.7} />
          </button>
        ))}
      </nav>
      <div className={styles.connection}>
        <Icon path={isOnline ? mdiWifi : mdiWifiOff} size={0.75} />
        {isOnline ? 'Online' : 'Offline'}
      </div>
    </aside>
  );
}
