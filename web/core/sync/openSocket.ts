/** A socket.io connection with the page's options. */
import { io, type ManagerOptions, type Socket, type SocketOptions } from 'socket.io-client';

export const SOCKET_OPTIONS = {
  path: '/socket-io',
  withCredentials: true,
  reconnection: true,
  reconnectionAttempts: 5,
} as const satisfies Partial<ManagerOptions & SocketOptions>;

/** Opens a socket with the page's options; tests may shorten the reconnection delays. */
export function createSocket(url: string, overrides: Partial<ManagerOptions & SocketOptions> = {}): Socket {
  return io(url, { ...SOCKET_OPTIONS, ...overrides });
}
