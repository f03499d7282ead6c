import { useEffect, useState, type ReactNode } from 'react';
import { Spinner } from '@/core/ui/kit/Spinner';
import wallpaper from './wallpaper.svg';
import styles from './SignupBackdrop.module.css';

/** The full-window picture behind the sign-up cards; the card shows once the picture has loaded. */
export function SignupBackdrop({ children, picture = wallpaper }: { children: ReactNode; picture?: string }) {
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    const image = new Image();
    image.onload = () => setLoaded(true);
    image.onerror = () => console.error('Failed to load image');
    image.src = picture;
    return () => {
      image.onload = null;
      image.onerror = null;
    };
  }, [picture]);
  if (!loaded) return <Spinner message="Setting up a few things" />;
  return (
    <div className={styles.backdrop} style={{ backgroundImage: `url("${picture}")` }}>
      {children}
    </div>
  );
}
