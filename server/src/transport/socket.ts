import type { Server as HttpServer } from 'node:http';
import { Server as SocketServer, type Socket } from 'socket.io';
import type { Identity, ProgressMessage } from '../graphql/context.js';
import type { TokenService } from '../graphql/tokens.js';
import type { Storage } from '../storage/db.js';
import { isAllowedOrigin } from './origins.js';

interface SocketData {
  identity: Identity | null;
  /** The last "authenticate" still being checked; room joins wait for it. */
  ready: Promise<void>;
}

const room = {
  user: (id: string) => `user:${id}`,
  school: (id: string) => `school:${id}`,
  exam: (id: string) => `exam:${id}`,
};

/**
 * socket.io at /socket-io. "authenticate" {token} verifies the token and puts the socket in its
 * user's room; "joinSchoolRoom" {schoolId} joins only the socket's own school, and
 * "joinExamRoom" {examTypeId} only an exam type of that school. Anything else is ignored without
 * an answer, as the page expects none.
 */
export function attachSocketIo(server: HttpServer, tokens: TokenService, storage: Storage) {
  const io = new SocketServer(server, {
    path: '/socket-io',
    cors: { origin: (origin, cb) => cb(null, origin === undefined || isAllowedOrigin(origin)), credentials: true },
    // graphql-ws answers upgrades on /graphql; socket.io must leave them alone.
    destroyUpgrade: false,
    maxHttpBufferSize: 100_000,
  });
  io.on('connection', (socket: Socket) => {
    const data = socket.data as SocketData;
    data.identity = null;
    data.ready = Promise.resolve();
    const whenReady = (fn: (identity: Identity | null) => void) => {
      data.ready.then(() => fn(data.identity)).catch(() => undefined);
    };

    socket.on('authenticate', (payload: unknown) => {
      const token = (payload as { token?: unknown } | null)?.token;
      data.ready = data.ready.then(async () => {
        const result = typeof token === 'string' && token.length < 4096 ? await tokens.verify(token) : 'invalid';
        const identity = typeof result === 'string' ? null : result;
        if (data.identity && data.identity.userId !== identity?.userId) {
          for (const r of socket.rooms) if (r !== socket.id) socket.leave(r);
        }
        data.identity = identity;
        if (identity) socket.join(room.user(identity.userId));
      });
    });
    socket.on('joinSchoolRoom', (payload: unknown) =>
      whenReady((identity) => {
        const schoolId = (payload as { schoolId?: unknown } | null)?.schoolId;
        if (identity && identity.role !== 'non-teaching-staff' && schoolId === identity.schoolId) socket.join(room.school(schoolId));
      }),
    );
    socket.on('leaveSchoolRoom', (payload: unknown) => {
      const schoolId = (payload as { schoolId?: unknown } | null)?.schoolId;
      if (typeof schoolId === 'string') socket.leave(room.school(schoolId));
    });
    socket.on('joinExamRoom', (payload: unknown) =>
      whenReady((identity) => {
        const examTypeId = (payload as { examTypeId?: unknown } | null)?.examTypeId;
        if (!identity || typeof examTypeId !== 'string' || identity.role === 'non-teaching-staff') return;
        const examType = storage.getRecord('exam_types', examTypeId);
        if (examType && !examType.deleted && examType.schoolId === identity.schoolId) socket.join(room.exam(examTypeId));
      }),
    );
    socket.on('leaveExamRoom', (payload: unknown) => {
      const examTypeId = (payload as { examTypeId?: unknown } | null)?.examTypeId;
      if (typeof examTypeId === 'string') socket.leave(room.exam(examTypeId));
    });
  });

  return {
    io,
    emitToUser: (userId: string, event: string, payload: ProgressMessage) => io.to(room.user(userId)).emit(event, payload),
    emitToSchool: (schoolId: string, event: string, payload: unknown) => io.to(room.school(schoolId)).emit(event, payload),
    /** Number of sockets in a school's room (for tests and diagnostics). */
    schoolRoomSize: (schoolId: string) => io.sockets.adapter.rooms.get(room.school(schoolId))?.size ?? 0,
  };
}
