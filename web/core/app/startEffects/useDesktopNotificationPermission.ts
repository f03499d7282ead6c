import { useEffect } from 'react';
import { invoke, isNativeAvailable } from '@/core/native';

async function isPermissionGranted(): Promise<boolean> {
  if (typeof Notification !== 'undefined' && Notification.permission !== 'default')
    return Notification.permission === 'granted';
  return Boolean(await invoke<boolean>('plugin:notification|is_permission_granted'));
}

/** Asks once for permission to show desktop notifications; only inside the desktop shell. */
export function useDesktopNotificationPermission(): void {
  useEffect(() => {
    if (!isNativeAvailable()) return;
    void (async () => {
      try {
        const granted = await isPermissionGranted();
        console.info('Notification permission granted?', granted);
        if (!granted && typeof Notification !== 'undefined') {
          const result = await Notification.requestPermission();
          console.info('Permission request result:', result);
        }
      } catch (error) {
        console.error('Notification setup error:', error);
      }
    })();
  }, []);
}
