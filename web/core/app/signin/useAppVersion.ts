import { useEffect, useState } from 'react';
import { invoke, isNativeAvailable } from '@/core/native';

let known: string | null = null;

/** The version the desktop shell reports; null until it answered, and outside the shell. */
export function useAppVersion(): string | null {
  const [version, setVersion] = useState<string | null>(known);
  useEffect(() => {
    if (known !== null || !isNativeAvailable()) return;
    let active = true;
    invoke<string>('plugin:app|version')
      .then((answer) => {
        if (typeof answer !== 'string' || answer === '') return;
        known = answer;
        if (active) setVersion(answer);
      })
      .catch((error) => console.warn('[version] the shell did not report its version:', error));
    return () => {
      active = false;
    };
  }, []);
  return version;
}
