import { Icon } from '@mdi/react';
import styles from './ClassFrame.module.css';

export interface ClassButtonProps {
  title: string;
  text: string;
  /** The icon shown after the title when there is no image. */
  path: string;
  image?: string | null;
  onClick?: () => void;
}

/** A button with a heading (the title, then the image or else the icon) and a line of text below. */
export function ClassButton({ title, text, path, image, onClick }: ClassButtonProps) {
  return (
    <button type="button" className={styles.classButton} onClick={onClick}>
      <span className={styles.classButtonHead}>
        <span>{title}</span>
        {image ? (
          <img src={image} alt="" className={styles.classButtonImage} />
        ) : (
          <Icon path={path} size={0.7} aria-hidden="true" />
        )}
      </span>
      <span className={styles.classButtonText}>{text}</span>
    </button>
  );
}
