/**
 * The page's single socket, opened when this module loads and kept until the page unloads. Load it
 * through `pageSocket.ts`, which brings it in beside the first screen.
 */
import type { Socket } from 'socket.io-client';
import { createSocket } from './openSocket';
import { SOCKET_SERVER_URL } from './serverSettings';
import { SocketStatusTracker } from './socketConnection';

export type { SocketStatus } from './socketConnection';

export const socket: Socket = createSocket(SOCKET_SERVER_URL);
export const socketStatus = new SocketStatusTracker(socket);
