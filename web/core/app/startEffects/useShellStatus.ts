import { useEffect, useState } from 'react';
import { invoke, isNativeAvailable } from '@/core/native';

export type ShellStatus = 'checking' | 'connected' | 'unavailable';

/** Whether the page reaches the desktop shell; shown on the root element for tests and support. */
export function useShellStatus(): ShellStatus {
  const [status, setStatus] = useState<ShellStatus>('checking');
  useEffect(() => {
    if (!isNativeAvailable()) {
      setStatus('unavailable');
      return;
    }
    invoke<string>('greet', { name: 'QEN' })
      .then(() => setStatus('connected'))
      .catch(() => setStatus('unavailable'));
  }, []);
  return status;
}
