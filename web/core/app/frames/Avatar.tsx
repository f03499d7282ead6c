import { useEffect, useState } from 'react';
import styles from './Frame.module.css';

/** The user's picture once it has loaded; until then, or when it never loads, the initial of their name. */
export function Avatar({ src, name }: { src?: string | null; name?: unknown }) {
  const [loaded, setLoaded] = useState(false);

  useEffect(() => {
    setLoaded(false);
    if (!src) return;
    let current = true;
    const image = new Image();
    image.onload = () => current && setLoaded(true);
    image.src = src;
    return () => {
      current = false;
    };
  }, [src]);

  if (src && loaded) return <img className={styles.avatar} src={src} alt="Display pic" />;
  const initial = typeof name === 'string' && name.length > 0 ? name[0].toUpperCase() : '';
  return (
    // An image of the user like the picture it stands in for, so its name is announced.
    <div className={styles.avatarInitial} role="img" aria-label="Display pic">
      {initial}
    </div>
  );
}
