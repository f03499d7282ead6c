import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import type { Socket } from 'socket.io-client';
import { usePageSocket } from './pageSocket';
import { reconnectOnOnlineEdge, type SocketStatus, type SocketStatusTracker } from './socketConnection';
import { useOnlineStatus } from './useOnlineStatus';

const noSubscription = () => () => {};

/**
 * The socket's status (the page's socket unless `tracker` is given); re-renders on every change.
 * The page's socket is "disconnected" until its module has loaded.
 */
export function useSocketStatus(tracker?: SocketStatusTracker): SocketStatus {
  const page = usePageSocket(!tracker);
  const current = tracker ?? page?.status;
  return useSyncExternalStore(current?.subscribe ?? noSubscription, () => current?.status ?? 'disconnected');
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

/** The latest stage and progress of a server-side job announced on a socket event (the page's socket by default). */
export function useSocketProgress(eventName: string, initialText: string, given?: Socket): SocketProgress {
  const [state, setState] = useState<SocketProgress>({ text: initialText, progress: '' });
  const page = usePageSocket(!given);
  const socket = given ?? page?.socket;
  useEffect(() => {
    if (!socket) return;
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

/** Connects the socket (the page's by default) again when the machine comes back online after its own attempts ran out. */
export function useReconnectWhenOnline(given?: Socket): void {
  const online = useOnlineStatus();
  const previous = useRef(online);
  const page = usePageSocket(!given);
  const socket = given ?? page?.socket;
  useEffect(() => {
    if (socket) reconnectOnOnlineEdge(socket, previous.current, online);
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
 * Keeps the signed-in school's room joined while the socket (the page's by default) is connected.
 * A leave emitted while disconnected is queued by the socket and reaches the server before the
 * next join.
 */
export function useSchoolRoom(
  schoolId: string | null | undefined,
  given?: Socket,
  tracker?: SocketStatusTracker,
): void {
  const page = usePageSocket(!given);
  const socket = given ?? page?.socket;
  const status = useSocketStatus(tracker);
  useEffect(() => {
    if (!socket || !schoolId || status !== 'connected') return;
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
