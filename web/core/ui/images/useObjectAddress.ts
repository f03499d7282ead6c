import { useEffect, useState } from 'react';
import { isLocalImageKey, resolveOfflineImage } from '../../sync/pictures/offlineImages';

/**
 * The address to show a picture from: a link as it is, a local key through the offline store
 * (an object address, released when the picture changes or the component goes).
 */
export function useObjectAddress(picture: string | null | undefined): string | null {
  const [resolved, setResolved] = useState<{ key: string; address: string | null } | null>(null);
  useEffect(() => {
    if (!isLocalImageKey(picture)) return undefined;
    let active = true;
    let address: string | null = null;
    resolveOfflineImage(picture)
      .then((found) => {
        address = found;
        if (active) setResolved({ key: picture, address: found });
        else if (found) URL.revokeObjectURL(found);
      })
      .catch(() => active && setResolved({ key: picture, address: null }));
    return () => {
      active = false;
      if (address) URL.revokeObjectURL(address);
    };
  }, [picture]);
  if (!picture) return null;
  if (!isLocalImageKey(picture)) return picture;
  return resolved?.key === picture ? resolved.address : null;
}
