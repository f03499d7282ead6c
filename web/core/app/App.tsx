/**
 * The application: its page-wide start effects, the route table built once,
 * and the overlays that sit beside the router.
 */
import { useEffect, useState } from 'react';
import { createBrowserRouter, RouterProvider } from 'react-router-dom';
import { DownloadCenter } from '@/features/downloads/components/DownloadCenter';
import { useReconnectWhenOnline, useSchoolRoom } from '@/core/sync/socketHooks';
import { Portals } from '../ui/kit/Portals';
import { UpdateNotification } from './update/UpdateNotification';
import { AppErrorBoundary } from './AppErrorBoundary';
import { buildRouteTable, isStandalonePath } from './routes/routeTable';
import { useActivityHeartbeat } from './startEffects/useActivityHeartbeat';
import { useBlockedContextMenu } from './startEffects/useBlockedContextMenu';
import { useDesktopNotificationPermission } from './startEffects/useDesktopNotificationPermission';
import { useSchoolRoomId } from './startEffects/useSchoolRoomId';
import { useShellStatus } from './startEffects/useShellStatus';
import { useWebPushSubscription } from './startEffects/useWebPushSubscription';
import styles from './App.module.css';

type Router = ReturnType<typeof createBrowserRouter>;

/** Whether the router shows a page that brings its own overlays (the pages the end-to-end tests drive alone). */
function useStandalonePage(router: Router): boolean {
  const [standalone, setStandalone] = useState(() => isStandalonePath(router.state.location.pathname));
  useEffect(() => router.subscribe((state) => setStandalone(isStandalonePath(state.location.pathname))), [router]);
  return standalone;
}

export function App() {
  useReconnectWhenOnline();
  useActivityHeartbeat();
  useSchoolRoom(useSchoolRoomId());
  useDesktopNotificationPermission();
  useBlockedContextMenu();
  useWebPushSubscription();

  const shellStatus = useShellStatus();
  const [router] = useState(() => createBrowserRouter(buildRouteTable()));
  const standalone = useStandalonePage(router);

  useEffect(() => {
    document.title = 'QEN Admin';
  }, []);

  return (
    <div className={styles.root} data-shell-status={shellStatus}>
      <AppErrorBoundary>
        <RouterProvider router={router} />
        {!standalone && (
          <>
            <Portals />
            <UpdateNotification />
            <DownloadCenter />
          </>
        )}
      </AppErrorBoundary>
    </div>
  );
}
