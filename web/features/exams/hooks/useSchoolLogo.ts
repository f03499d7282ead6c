import { useEffect, useState } from 'react';
import { resolveImageDataUri } from '@/core/ui/pdf/resolveImageDataUri';

/** The school's branding logo as a data address for a PDF, or null (none, or it could not be read). */
export function useSchoolLogo(school: { branding?: { logo?: unknown } | null } | null | undefined): string | null {
  const [logo, setLogo] = useState<string | null>(null);
  const address = school?.branding?.logo;
  useEffect(() => {
    let live = true;
    void resolveImageDataUri(address).then((uri) => {
      if (live) setLogo(uri);
    });
    return () => {
      live = false;
    };
  }, [address]);
  return logo;
}
