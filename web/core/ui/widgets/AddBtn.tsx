import { mdiRefresh } from '@mdi/js';
import { Menu } from '@/core/ui/kit/Menu';
import styles from './PanelHeader.module.css';

export interface AddBtnProps {
  add?: () => void;
  refresh?: () => void;
  text: string;
}

const nothing = () => undefined;

/** A list's refresh icon and its "+ …" button. */
export function AddBtn({ add = nothing, refresh = nothing, text }: AddBtnProps) {
  return (
    <div className={styles.actions}>
      <Menu path={mdiRefresh} text="Refresh" onClick={refresh} />
      <button type="button" className={styles.primary} onClick={add}>
        + {text}
      </button>
    </div>
  );
}
