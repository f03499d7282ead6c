/** The page's single socket, opened when the page loads and kept until it unloads. */
import type { Socket } from 'socket.io-client';
import { SOCKET_SERVER_URL } from './serverSettings';
import { createSocket, SocketStatusTracker } from './socketConnection';

export type { SocketStatus } from './socketConnection';

export const socket: Socket = createSocket(SOCKET_SERVER_URL);
export const socketStatus = new SocketStatusTracker(socket);
