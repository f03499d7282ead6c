/**
 * Each user's notification feed, in a table of its own: the feed is read
 * only through its operations, never through the synced stores, so one
 * user's notices never reach another user's pull.
 */
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

export interface FeedNotification {
  id: string;
  title: string;
  message: string;
  type: string;
  channel: string;
  isRead: boolean;
  createdAt: string;
  entity: { model: string; id: string } | null;
}

interface FeedRow {
  id: string;
  title: string;
  message: string;
  type: string;
  channel: string;
  is_read: number;
  created_ms: number;
  entity: string | null;
}

const SCHEMA = `
CREATE TABLE IF NOT EXISTS notification_feed (
  id TEXT PRIMARY KEY,
  school_id TEXT NOT NULL,
  recipient_id TEXT NOT NULL,
  title TEXT NOT NULL,
  message TEXT NOT NULL DEFAULT '',
  type TEXT NOT NULL,
  channel TEXT NOT NULL,
  is_read INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL,
  entity TEXT
);
CREATE INDEX IF NOT EXISTS notification_feed_recipient ON notification_feed (recipient_id, created_ms DESC, id DESC);
`;

const prepared = new WeakSet<Storage>();

function ready(storage: Storage): Storage {
  if (!prepared.has(storage)) {
    storage.db.exec(SCHEMA);
    prepared.add(storage);
  }
  return storage;
}

function toNotification(row: FeedRow): FeedNotification {
  return {
    id: row.id,
    title: row.title,
    message: row.message,
    type: row.type,
    channel: row.channel,
    isRead: row.is_read === 1,
    createdAt: new Date(row.created_ms).toISOString(),
    entity: row.entity ? (JSON.parse(row.entity) as FeedNotification['entity']) : null,
  };
}

/** The opaque position after an entry, for the next page. */
function encodeCursor(row: FeedRow): string {
  return Buffer.from(`${row.created_ms}:${row.id}`, 'utf8').toString('base64url');
}

function decodeCursor(cursor: string): { ms: number; id: string } | null {
  const text = Buffer.from(cursor, 'base64url').toString('utf8');
  const match = /^(\d+):([0-9a-f]{24})$/.exec(text);
  return match ? { ms: Number(match[1]), id: match[2] } : null;
}

export interface PageQuery {
  recipientId: string;
  limit: number;
  isRead?: boolean | null;
  cursor?: string | null;
}

export class BadCursorError extends Error {}

export function pageFeed(storage: Storage, q: PageQuery) {
  const db = ready(storage).db;
  const clauses = ['recipient_id = ?'];
  const params: unknown[] = [q.recipientId];
  if (typeof q.isRead === 'boolean') {
    clauses.push('is_read = ?');
    params.push(q.isRead ? 1 : 0);
  }
  const total = (
    db.prepare(`SELECT COUNT(*) AS n FROM notification_feed WHERE ${clauses.join(' AND ')}`).get(...params) as {
      n: number;
    }
  ).n;
  if (q.cursor) {
    const after = decodeCursor(q.cursor);
    if (!after) throw new BadCursorError();
    clauses.push('(created_ms < ? OR (created_ms = ? AND id < ?))');
    params.push(after.ms, after.ms, after.id);
  }
  const rows = db
    .prepare(`SELECT * FROM notification_feed WHERE ${clauses.join(' AND ')} ORDER BY created_ms DESC, id DESC LIMIT ?`)
    .all(...params, q.limit + 1) as FeedRow[];
  const hasMore = rows.length > q.limit;
  const items = rows.slice(0, q.limit);
  return {
    total,
    limit: q.limit,
    hasMore,
    cursor: hasMore ? encodeCursor(items[items.length - 1]) : null,
    items: items.map(toNotification),
  };
}

export function unreadCount(storage: Storage, recipientId: string): number {
  const row = ready(storage)
    .db.prepare('SELECT COUNT(*) AS n FROM notification_feed WHERE recipient_id = ? AND is_read = 0')
    .get(recipientId) as { n: number };
  return row.n;
}

/** Marks one of the recipient's entries read; null when they have no such entry. */
export function markRead(storage: Storage, recipientId: string, id: string): FeedNotification | null {
  const db = ready(storage).db;
  db.prepare('UPDATE notification_feed SET is_read = 1 WHERE id = ? AND recipient_id = ?').run(id, recipientId);
  const row = db.prepare('SELECT * FROM notification_feed WHERE id = ? AND recipient_id = ?').get(id, recipientId) as
    FeedRow | undefined;
  return row ? toNotification(row) : null;
}

export function markAllRead(storage: Storage, recipientId: string): number {
  return ready(storage)
    .db.prepare('UPDATE notification_feed SET is_read = 1 WHERE recipient_id = ? AND is_read = 0')
    .run(recipientId).changes;
}

export interface NewNotification {
  schoolId: string;
  recipientId: string;
  title: string;
  message: string;
  type: string;
  channel: string;
  entity: FeedNotification['entity'];
}

export function addNotification(storage: Storage, n: NewNotification): FeedNotification {
  const row: FeedRow = {
    id: newId(),
    title: n.title,
    message: n.message,
    type: n.type,
    channel: n.channel,
    is_read: 0,
    created_ms: storage.stamp(),
    entity: n.entity ? JSON.stringify(n.entity) : null,
  };
  ready(storage)
    .db.prepare(
      `INSERT INTO notification_feed (id, school_id, recipient_id, title, message, type, channel, is_read, created_ms, entity)
       VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)`,
    )
    .run(row.id, n.schoolId, n.recipientId, row.title, row.message, row.type, row.channel, row.created_ms, row.entity);
  return toNotification(row);
}
