import { useMutation } from '@apollo/client';
import { useEffect } from 'react';
import { ADD_PUSH_SUBSCRIPTION } from '@/core/sync/documents/coreMutations';

const VAPID_PUBLIC_KEY = (import.meta.env as Record<string, string | undefined>).REACT_APP_VAPID_PUBLIC_KEY ?? '';

/**
 * Subscribes this web view to the school's push messages once notifications
 * are allowed. The subscription waits for the page's service worker; the page
 * registers none of its own, so without one nothing is subscribed.
 */
export function useWebPushSubscription(vapidPublicKey: string = VAPID_PUBLIC_KEY): void {
  const [addPushSubscription] = useMutation(ADD_PUSH_SUBSCRIPTION);
  useEffect(() => {
    if (
      typeof navigator === 'undefined' ||
      !('serviceWorker' in navigator) ||
      typeof window === 'undefined' ||
      !('PushManager' in window)
    )
      return;
    // Without a key the push service refuses every subscription: asking for permission would be for nothing.
    if (!vapidPublicKey) return;
    void (async () => {
      try {
        if ((await Notification.requestPermission()) !== 'granted') return;
        const registration = await navigator.serviceWorker.ready;
        const subscription = await registration.pushManager.subscribe({
          userVisibleOnly: true,
          applicationServerKey: vapidPublicKey,
        });
        await addPushSubscription({ variables: { sub: subscription.toJSON() } });
      } catch (error) {
        console.warn('[push] registration failed:', error instanceof Error ? error.message : error);
      }
    })();
  }, [vapidPublicKey, addPushSubscription]);
}
