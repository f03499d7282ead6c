import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import type { Socket } from 'socket.io-client';
import { socket as pageSocket, socketStatus } from './socketClient';
import { reconnectOnOnlineEdge, type SocketStatus, type SocketStatusTracker } from './socketConnection';
import { useOnlineStatus } from './useOnlineStatus';

/** The socket's status; re-renders on every change. */
export function useSocketStatus(tracker: SocketStatusTracker = socketStatus): SocketStatus {
  return useSyncExternalStore(tracker.subscribe, () => tracker.status);
}

export interface SocketProgress {
  text: string;
  progress: number | '';
}

interface ProgressMessage {
  stage?: string;
  progress?: number;
  error?: unknown;
}

/** The latest stage and progress of a server-side job announced on a socket event. */
export function useSocketProgress(eventName: string, initialText: string, socket: Socket = pageSocket): SocketProgress {
  const [state, setState] = useState<SocketProgress>({ text: initialText, progress: '' });
  useEffect(() => {
    const onMessage = (message: ProgressMessage | null) => {
      if (message?.error) console.error('Error: ', message.error);
      setState({ text: message?.stage ?? '', progress: message?.progress ?? '' });
    };
    socket.on(eventName, onMessage);
    return () => {
      socket.off(eventName, onMessage);
    };
  }, [eventName, socket]);
  return state;
}

/** Connects the socket again when the machine comes back online after its own attempts ran out. */
export function useReconnectWhenOnline(socket: Socket = pageSocket): void {
  const online = useOnlineStatus();
  const previous = useRef(online);
  useEffect(() => {
    reconnectOnOnlineEdge(socket, previous.current, online);
    previous.current = online;
  }, [online, socket]);
}

/** The session's bearer token, or null (storage unavailable: authenticate without a token). */
export function currentToken(): string | null {
  try {
    return sessionStorage.getItem('token');
  } catch {
    return null;
  }
}

/**
 * Keeps the signed-in school's room joined while the socket is connected. A
 * leave emitted while disconnected is queued by the socket and reaches the
 * server before the next join.
 */
export function useSchoolRoom(
  schoolId: string | null | undefined,
  socket: Socket = pageSocket,
  tracker: SocketStatusTracker = socketStatus,
): void {
  const status = useSocketStatus(tracker);
  useEffect(() => {
    if (!schoolId || status !== 'connected') return;
    const token = currentToken();
    socket.emit('authenticate', { token });
    socket.emit('joinSchoolRoom', { schoolId });
    // The server drops the rooms when the token it was given expires or its session ends; the
    // page may hold a renewed token by then, so it proves itself again with that one.
    const rejoin = () => {
      socket.emit('authenticate', { token: currentToken() });
      socket.emit('joinSchoolRoom', { schoolId });
    };
    socket.on('sessionEnded', rejoin);
    return () => {
      socket.off('sessionEnded', rejoin);
      socket.emit('leaveSchoolRoom', { schoolId });
    };
  }, [schoolId, status, socket]);
}
