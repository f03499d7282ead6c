/**
 * What the live exam monitor and the stand-in agree on: the socket events of an exam type's room
 * and the states a student's sitting goes through. Plain values only (no imports).
 */

/** Sent with {examTypeId} to watch, and to stop watching, one exam type. */
export const JOIN_EXAM_ROOM = 'joinExamRoom';
export const LEAVE_EXAM_ROOM = 'leaveExamRoom';

/** The room's one event: {session, stats} for a changed sitting, or {error} when the room is refused. */
export const EXAM_ROOM_EVENT = 'studentExamSession';

export const SITTING_STATUSES = ['ACTIVE', 'PAUSED', 'SUBMITTED', 'NOT_STARTED', 'FLAGGED'] as const;
export type SittingStatus = (typeof SITTING_STATUSES)[number];
