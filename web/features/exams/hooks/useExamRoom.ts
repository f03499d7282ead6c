import { EXAM_ROOM_EVENT, JOIN_EXAM_ROOM, LEAVE_EXAM_ROOM } from '@qen/contract';
import { useEffect, useRef, useState } from 'react';
import type { Socket } from 'socket.io-client';
import { usePageSocket } from '@/core/sync/pageSocket';
import type { SocketStatusTracker } from '@/core/sync/socketConnection';
import { currentToken, useSocketStatus } from '@/core/sync/socketHooks';
import { isServerId, type SessionEvent } from '../utils/examMonitor';

export interface ExamRoomOptions {
  /** Called with every event of the room, in the order they come (several may come before a render). */
  onEvent?: (event: SessionEvent) => void;
  /** The page's socket and its status unless given. */
  socket?: Socket;
  tracker?: SocketStatusTracker;
}

/**
 * Watches one exam type's room while the socket is connected: the latest {session, stats} the room
 * sent, and the room's error, which stays once heard (the page then asks the server itself). No
 * room is joined for an id the server did not make.
 */
export function useExamRoom(examTypeId: string, { onEvent, socket: given, tracker }: ExamRoomOptions = {}) {
  const page = usePageSocket(!given);
  const socket = given ?? page?.socket;
  const status = useSocketStatus(tracker);
  const [sessionData, setSessionData] = useState<Pick<SessionEvent, 'session' | 'stats'> | null>(null);
  const [error, setError] = useState<string | null>(null);
  const listener = useRef(onEvent);
  listener.current = onEvent;

  useEffect(() => {
    if (!socket) return;
    const onMessage = (event: SessionEvent | null) => {
      if (!event || typeof event !== 'object') return;
      if (event.error) {
        setError(String(event.error));
        return;
      }
      setSessionData({ session: event.session ?? null, stats: event.stats ?? null });
      listener.current?.(event);
    };
    socket.on(EXAM_ROOM_EVENT, onMessage);
    return () => {
      socket.off(EXAM_ROOM_EVENT, onMessage);
    };
  }, [socket]);

  useEffect(() => {
    if (!socket || status !== 'connected' || !isServerId(examTypeId)) return;
    const join = () => {
      socket.emit('authenticate', { token: currentToken() });
      socket.emit(JOIN_EXAM_ROOM, { examTypeId });
    };
    join();
    // The server empties the socket's rooms when its token runs out; the page may hold a renewed one.
    socket.on('sessionEnded', join);
    return () => {
      socket.off('sessionEnded', join);
      socket.emit(LEAVE_EXAM_ROOM, { examTypeId });
    };
  }, [examTypeId, socket, status]);

  return { sessionData, error, status };
}
