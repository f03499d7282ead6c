/**
 * The page's socket, loaded on first use: the socket.io client is some 40 KB of script that no
 * screen needs before the window first shows, so it comes in a chunk of its own as soon as the
 * application mounts, and the socket hooks work on it from then on.
 */
import type { Socket } from 'socket.io-client';
import { loadedOnUse, useLoadedOnUse } from './loadedOnUse';
import type { SocketStatusTracker } from './socketConnection';

export interface PageSocket {
  socket: Socket;
  status: SocketStatusTracker;
}

const pageSocket = loadedOnUse<PageSocket>(() =>
  import('./socketClient').then(({ socket, socketStatus }) => ({ socket, status: socketStatus })),
);

/**
 * The page's socket, or null until it has loaded. `wanted` false (a caller that brought a socket of
 * its own) neither loads it nor waits for it.
 */
export function usePageSocket(wanted = true): PageSocket | null {
  return useLoadedOnUse(pageSocket, 'The socket', wanted);
}
