import type { Server as HttpServer } from 'node:http';
import { Server as SocketServer, type Socket } from 'socket.io';
import { EXAM_ROOM_EVENT, JOIN_EXAM_ROOM, LEAVE_EXAM_ROOM } from '@qen/contract';
import type { Identity, ProgressMessage } from '../graphql/context.js';
import { InputRefused, isRecord, plainCopy } from '../graphql/plainInput.js';
import type { TokenService } from '../graphql/tokens.js';
import type { SessionEvents } from '../shared/sessionEvents.js';
import type { Storage } from '../storage/db.js';
import { isAllowedOrigin } from './origins.js';

interface SocketData {
  identity: Identity | null;
  /** The token the identity was proven with; checked again when sessions end. */
  token: string | null;
  /** Leaves every room when the token expires. */
  expiryTimer: ReturnType<typeof setTimeout> | null;
  /** The last "authenticate" still being checked; room joins wait for it. */
  ready: Promise<void>;
}

const room = {
  user: (id: string) => `user:${id}`,
  school: (id: string) => `school:${id}`,
  exam: (id: string) => `exam:${id}`,
};

/** The event a socket gets when it lost its rooms because its token expired or its session ended. */
export const SESSION_LOST_EVENT = 'sessionEnded';

// setTimeout takes at most a signed 32-bit delay; a longer token is checked again when it fires.
const MAX_TIMER_MS = 2_147_483_647;

/** An event's payload as prototype-free data, or null when it is not an object or carries a forbidden key. */
function payloadOf(payload: unknown): Record<string, unknown> | null {
  try {
    const copy = plainCopy(payload, 'the event');
    return isRecord(copy) ? copy : null;
  } catch (err) {
    if (err instanceof InputRefused) return null;
    throw err;
  }
}

/**
 * socket.io at /socket-io. "authenticate" {token} verifies the token and puts the socket in its
 * user's room; "joinSchoolRoom" {schoolId} joins only the socket's own school, and
 * "joinExamRoom" {examTypeId} only the administrator of the exam type's school (anyone else hears
 * an error on the room's event). A socket leaves every room when
 * its token expires or its account's sessions end, and is told so with "sessionEnded"; it may
 * authenticate again with a fresh token. Anything else is ignored without an answer, as the page
 * expects none.
 */
export function attachSocketIo(server: HttpServer, tokens: TokenService, storage: Storage, sessions: SessionEvents) {
  const io = new SocketServer(server, {
    path: '/socket-io',
    cors: { origin: (origin, cb) => cb(null, origin === undefined || isAllowedOrigin(origin)), credentials: true },
    // graphql-ws answers upgrades on /graphql; socket.io must leave them alone.
    destroyUpgrade: false,
    maxHttpBufferSize: 100_000,
  });

  /** Drops the socket's identity and rooms (all but its own). */
  const forget = (socket: Socket, tell: boolean) => {
    const data = socket.data as SocketData;
    if (data.expiryTimer) clearTimeout(data.expiryTimer);
    data.expiryTimer = null;
    const hadIdentity = data.identity !== null;
    data.identity = null;
    data.token = null;
    for (const r of socket.rooms) if (r !== socket.id) socket.leave(r);
    if (tell && hadIdentity)
      socket.emit(SESSION_LOST_EVENT, { reason: 'Your session has ended. Please sign in again.' });
  };

  /** Checks the socket's token again; forgets the identity when it no longer proves one. */
  const recheck = async (socket: Socket) => {
    const data = socket.data as SocketData;
    if (!data.token) return;
    const result = await tokens.check(data.token);
    if (typeof result === 'string') forget(socket, true);
    else watchExpiry(socket, result.expiresAtMs);
  };

  const watchExpiry = (socket: Socket, expiresAtMs: number) => {
    const data = socket.data as SocketData;
    if (data.expiryTimer) clearTimeout(data.expiryTimer);
    const delay = Math.max(0, Math.min(expiresAtMs - Date.now(), MAX_TIMER_MS));
    data.expiryTimer = setTimeout(() => void recheck(socket), delay);
  };

  io.on('connection', (socket: Socket) => {
    const data = socket.data as SocketData;
    Object.assign(data, {
      identity: null,
      token: null,
      expiryTimer: null,
      ready: Promise.resolve(),
    } satisfies SocketData);
    const whenReady = (fn: (identity: Identity | null) => void) => {
      data.ready.then(() => fn(data.identity)).catch(() => undefined);
    };
    socket.on('disconnect', () => forget(socket, false));

    socket.on('authenticate', (payload: unknown) => {
      const token = payloadOf(payload)?.token;
      data.ready = data.ready.then(async () => {
        const result = typeof token === 'string' && token.length < 4096 ? await tokens.check(token) : 'invalid';
        const identity = typeof result === 'string' ? null : result.identity;
        if (data.identity && data.identity.userId !== identity?.userId) forget(socket, false);
        if (!identity || typeof result === 'string') return;
        data.identity = identity;
        data.token = token as string;
        socket.join(room.user(identity.userId));
        watchExpiry(socket, result.expiresAtMs);
      });
    });
    socket.on('joinSchoolRoom', (payload: unknown) =>
      whenReady((identity) => {
        const schoolId = payloadOf(payload)?.schoolId;
        if (identity && identity.role !== 'non-teaching-staff' && schoolId === identity.schoolId)
          socket.join(room.school(schoolId));
      }),
    );
    socket.on('leaveSchoolRoom', (payload: unknown) => {
      const schoolId = payloadOf(payload)?.schoolId;
      if (typeof schoolId === 'string') socket.leave(room.school(schoolId));
    });
    socket.on(JOIN_EXAM_ROOM, (payload: unknown) =>
      whenReady((identity) => {
        const examTypeId = payloadOf(payload)?.examTypeId;
        const examType = typeof examTypeId === 'string' ? storage.getRecord('exam_types', examTypeId) : null;
        const allowed =
          identity?.role === 'admin' && examType && !examType.deleted && examType.schoolId === identity.schoolId;
        // The monitor falls back to asking the server itself once it hears the room is closed to it.
        if (!allowed) socket.emit(EXAM_ROOM_EVENT, { error: 'You may not watch this exam type live.' });
        else socket.join(room.exam(examType.id));
      }),
    );
    socket.on(LEAVE_EXAM_ROOM, (payload: unknown) => {
      const examTypeId = payloadOf(payload)?.examTypeId;
      if (typeof examTypeId === 'string') socket.leave(room.exam(examTypeId));
    });
  });

  sessions.onEnded((userIds) => {
    for (const userId of userIds) {
      for (const socketId of [...(io.sockets.adapter.rooms.get(room.user(userId)) ?? [])]) {
        const socket = io.sockets.sockets.get(socketId);
        if (socket) void recheck(socket);
      }
    }
  });

  return {
    io,
    emitToUser: (userId: string, event: string, payload: ProgressMessage) =>
      io.to(room.user(userId)).emit(event, payload),
    emitToSchool: (schoolId: string, event: string, payload: unknown) =>
      io.to(room.school(schoolId)).emit(event, payload),
    emitToExamRoom: (examTypeId: string, event: string, payload: unknown) =>
      io.to(room.exam(examTypeId)).emit(event, payload),
    /**
     * Cuts every socket from the server's side. socket.io clients do not reconnect by themselves
     * after that, so a page stays without its socket until it connects again.
     */
    dropAll: () => {
      const all = [...io.sockets.sockets.values()];
      for (const socket of all) socket.disconnect(true);
      return all.length;
    },
    /** Number of sockets watching an exam type (for tests and diagnostics). */
    examRoomSize: (examTypeId: string) => io.sockets.adapter.rooms.get(room.exam(examTypeId))?.size ?? 0,
    /** Number of sockets in a school's room (for tests and diagnostics). */
    schoolRoomSize: (schoolId: string) => io.sockets.adapter.rooms.get(room.school(schoolId))?.size ?? 0,
    /** Number of sockets in a user's room (for tests and diagnostics). */
    userRoomSize: (userId: string) => io.sockets.adapter.rooms.get(room.user(userId))?.size ?? 0,
  };
}
