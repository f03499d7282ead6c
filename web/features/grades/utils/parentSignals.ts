/** How the "Who has seen it" dialog filters and describes the parents of one item. */
import { formatDate } from '@/core/ui/compact/kitHelpers';

export type ParentRowFilter = 'ALL' | 'NOT_OPENED' | 'NOT_ACKNOWLEDGED' | 'NO_ROUTE';

export const PARENT_ROW_FILTERS: ReadonlyArray<readonly [ParentRowFilter, string]> = [
  ['ALL', 'Every parent'],
  ['NOT_OPENED', 'Not opened'],
  ['NOT_ACKNOWLEDGED', 'Not acknowledged'],
  ['NO_ROUTE', 'App inbox only'],
];

export type FollowUpAudience = 'NOT_OPENED' | 'NOT_ACKNOWLEDGED';

export const FOLLOW_UP_AUDIENCES: ReadonlyArray<readonly [FollowUpAudience, string]> = [
  ['NOT_OPENED', "Parents who haven't opened it"],
  ['NOT_ACKNOWLEDGED', "Parents who haven't acknowledged it"],
];

export const FOLLOW_UP_MIN = 5;
export const FOLLOW_UP_MAX = 1000;

export interface ParentSignalRow {
  parentId: string;
  parentName: string;
  children: string[];
  classes: string[];
  channels: Array<{ channel: string; status: string; text: string }>;
  reached: boolean;
  noRoute: boolean;
  openedAt: string | null;
  acknowledgedAt: string | null;
  remindersSent: number;
}

/** The rows a filter keeps, in the server's order. */
export function filterParentRows(rows: readonly ParentSignalRow[], filter: ParentRowFilter): ParentSignalRow[] {
  switch (filter) {
    case 'NOT_OPENED':
      return rows.filter((r) => !r.openedAt);
    case 'NOT_ACKNOWLEDGED':
      return rows.filter((r) => !r.acknowledgedAt);
    case 'NO_ROUTE':
      return rows.filter((r) => r.noRoute);
    default:
      return [...rows];
  }
}

/** The badge of a parent: acknowledged, else opened, else not opened. */
export function parentBadge(row: ParentSignalRow): { tone: 'ok' | 'muted' | 'warn'; text: string } {
  if (row.acknowledgedAt) return { tone: 'ok', text: `Acknowledged ${formatDate(row.acknowledgedAt)}` };
  if (row.openedAt) return { tone: 'muted', text: `Opened ${formatDate(row.openedAt)}` };
  return { tone: 'warn', text: 'Not opened' };
}

/** "E-mail delivered · Text sent · 2 reminders sent". */
export function channelLine(row: ParentSignalRow): string {
  const line = row.channels.map((c) => c.text).join(' · ');
  if (!row.remindersSent) return line;
  return `${line} · ${row.remindersSent} ${row.remindersSent === 1 ? 'reminder' : 'reminders'} sent`;
}

/** Whether a follow-up message may be sent: 5 characters or more once trimmed. */
export const followUpReady = (message: string) => message.trim().length >= FOLLOW_UP_MIN;
