/**
 * The application: its page-wide start effects, the route table built once,
 * and the overlays that sit beside the router.
 */
import { useEffect, useState } from 'react';
import { createBrowserRouter, RouterProvider, type RouteObject } from 'react-router-dom';
import { useReconnectWhenOnline, useSchoolRoom } from '@/core/sync/socketHooks';
import { Portals } from '../ui/kit/Portals';
import { UpdateNotification } from './update/UpdateNotification';
import { AppErrorBoundary } from './AppErrorBoundary';
import { OptionalScreen } from './routes/RegisteredScreen';
import { buildRouteTable, isStandalonePath } from './routes/routeTable';
import { useActivityHeartbeat } from './startEffects/useActivityHeartbeat';
import { useBlockedContextMenu } from './startEffects/useBlockedContextMenu';
import { useDesktopNotificationPermission } from './startEffects/useDesktopNotificationPermission';
import { useSchoolRoomId } from './startEffects/useSchoolRoomId';
import { useShellStatus } from './startEffects/useShellStatus';
import { useWebPushSubscription } from './startEffects/useWebPushSubscription';
import styles from './App.module.css';

type Router = ReturnType<typeof createBrowserRouter>;

const NO_PAGES: readonly RouteObject[] = [];

/** Whether the router shows a page that brings its own overlays (the pages the end-to-end tests drive alone). */
function useStandalonePage(router: Router, pages: readonly RouteObject[]): boolean {
  const [standalone, setStandalone] = useState(() => isStandalonePath(router.state.location.pathname, pages));
  useEffect(
    () => router.subscribe((state) => setStandalone(isStandalonePath(state.location.pathname, pages))),
    [router, pages],
  );
  return standalone;
}

/** @param standalonePages the test build's pages; the product has none. */
export function App({ standalonePages = NO_PAGES }: { standalonePages?: readonly RouteObject[] }) {
  useReconnectWhenOnline();
  useActivityHeartbeat();
  useSchoolRoom(useSchoolRoomId());
  useDesktopNotificationPermission();
  useBlockedContextMenu();
  useWebPushSubscription();

  const shellStatus = useShellStatus();
  const [router] = useState(() => createBrowserRouter(buildRouteTable(standalonePages)));
  const standalone = useStandalonePage(router, standalonePages);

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
            <OptionalScreen name="DownloadCenter" />
          </>
        )}
      </AppErrorBoundary>
    </div>
  );
}
