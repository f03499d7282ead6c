import { useEffect, useState } from 'react';

/**
 * Hands the ID-card cache to a browser test as `window.qenCardCache`, so the test drives it inside
 * a signed-in page: the administrator's database, unlocked, through the real bridge.
 */
export function IdCardCacheTestPage() {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let current = true;
    void import('@/features/idcards/utils/cardCache').then((cache) => {
      (window as unknown as { qenCardCache: typeof cache }).qenCardCache = cache;
      if (current) setReady(true);
    });
    return () => {
      current = false;
    };
  }, []);
  return <p data-card-cache={ready ? 'ready' : 'loading'}>{ready ? 'Card cache ready' : 'Loading…'}</p>;
}
