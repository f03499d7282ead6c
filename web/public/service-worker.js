/* Shows a Web Push message as a desktop notification. Nothing registers this
   worker yet; the push subscription code registers it when it lands. */
self.addEventListener('push', (event) => {
  let data = {};
  try {
    data = event.data ? event.data.json() : {};
  } catch {
    data = { message: event.data ? event.data.text() : '' };
  }
  event.waitUntil(
    self.registration.showNotification(data.title || 'QEN Admin', {
      body: data.message || '',
      icon: './logo192.png',
    }),
  );
});
