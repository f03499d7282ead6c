import { useEffect, useState } from 'react';

/**
 * Hands the ID-card cache and the card document to a browser test as `window.qenCardCache`, so the
 * test drives them inside a signed-in page: the administrator's database, unlocked, through the
 * real bridge, and the PDF renderer under the page's Content-Security-Policy.
 */
export function IdCardCacheTestPage() {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let current = true;
    void Promise.all([
      import('@/features/idcards/utils/cardCache'),
      import('@/features/idcards/utils/renderCardsPdf'),
      import('@/features/idcards/utils/prepareCard'),
      import('@/features/idcards/utils/cardImages'),
    ]).then(([cache, pdf, prepare, images]) => {
      (window as unknown as { qenCardCache: object }).qenCardCache = { ...cache, ...pdf, ...prepare, ...images };
      if (current) setReady(true);
    });
    return () => {
      current = false;
    };
  }, []);
  return <p data-card-cache={ready ? 'ready' : 'loading'}>{ready ? 'Card cache ready' : 'Loading…'}</p>;
}
