import { createPortal } from 'react-dom';
import { NotificationPortal } from './NotificationPortal';

/** Mounted once by the application root: notifications go into the page's "notification" element. */
export function Portals() {
  const target = typeof document === 'undefined' ? null : document.getElementById('notification');
  return target ? createPortal(<NotificationPortal />, target) : <NotificationPortal />;
}
