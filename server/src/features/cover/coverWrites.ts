/** How lesson cover reaches the store: the lesson records and notices a plan writes, and a note as kept. */
import type { Services } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { ADMIN_LABEL, closeItem, openItemByKey, saveItem } from '../control-room/index.js';
import { addNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { type Data } from './coverShared.js';

export const MAX_NOTE = 300;
export const LIVE_STATUSES = ['PROPOSED', 'ACCEPTED'];
export const ITEM_KIND = 'COVER_PLAN';

/** How a plan's writes reach the store: announced to the school in an operation, plainly in the demo seed. */
export interface CoverWrites {
  storage: Storage;
  schoolId: string;
  nowMs: number;
  /** Saves a lesson's day record (a synced store). */
  saveLesson: (data: Data, id?: string) => StoredRecord;
  /** Tells a teacher in the app; the demo seed tells nobody. */
  tell: (recipientId: string, title: string, message: string, planId: string) => void;
}

/** The writes of an operation: lesson records through the sync's save, notices through the feed. */
export function writesOf(services: Services, schoolId: string): CoverWrites {
  const { storage } = services;
  return {
    storage,
    schoolId,
    nowMs: schoolNow(services),
    saveLesson: (data, id) => saveDocument(services, { collection: PERIOD_ATTENDANCE, schoolId, id, data }),
    tell: (recipientId, title, message, planId) => {
      const told = addNotification(storage, {
        schoolId,
        recipientId,
        title,
        message,
        type: 'ALERT',
        channel: 'IN_APP',
        entity: { model: 'CoverPlan', id: planId },
      });
      announce(storage, recipientId, told);
    },
  };
}

/** A note as kept: trimmed, at most 300 characters, null when nothing is left. */
export function coverNote(text: unknown): string | null {
  return typeof text === 'string' ? text.trim().slice(0, MAX_NOTE) || null : null;
}

export const iso = (ms: number) => new Date(ms).toISOString();

/** Gives a lesson its cover teacher and closes the lesson's Control Room item. */
export function giveCover(w: CoverWrites, lesson: StoredRecord, cover: Data): void {
  w.saveLesson({ ...lesson.data, cover }, lesson.id);
  const item = openItemByKey(w.storage, w.schoolId, `COVER:${lesson.id}`);
  if (!item) return;
  const closed = closeItem(item.data, {
    status: 'RESOLVED',
    how: 'COVER',
    byName: ADMIN_LABEL,
    action: 'COVER',
    text: `${String(cover.teacherName)} covers the lesson.`,
    nowMs: w.nowMs,
  });
  saveItem(w.storage, w.schoolId, closed, item.id);
}
