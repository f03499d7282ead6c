import type { Identity } from '../../graphql/context.js';
import { HANDLED_ELSEWHERE } from '../../sync/writableFields.js';
import { sameValue } from './classReports.js';
import type { Data } from './reportRecords.js';

/**
 * The administrator's steps on a weekly report: approval (SUBMITTED → REVIEWED), acknowledgement
 * (REVIEWED → ACKNOWLEDGED) and sending to the parents (a reviewed or acknowledged report, once).
 * The operations and the administrator's pushes both go through these rules, so a step made
 * offline is held to what the same step online would be.
 */

/** Who approved and who acknowledged: written by the server from the token, never taken from a client. */
export const ACTOR_FIELDS = ['reviewedBy', 'acknowledgedBy'] as const;

/** What the administrator may change by push besides the status and the sending. */
const ADMIN_CONTENT_FIELDS = [
  'academicProgress',
  'behavioralNotes',
  'strengths',
  'areasForImprovement',
  'teacherComments',
];
const STEP_FIELDS = ['status', 'reviewedAt', 'acknowledgedAt', 'isSent', 'isSentAt'];

/** The status a step moves from, by the status it moves to. */
export const STEP_FROM: Readonly<Record<string, string>> = { REVIEWED: 'SUBMITTED', ACKNOWLEDGED: 'REVIEWED' };
/** The statuses a report may be sent to the parents in. */
export const SENDABLE: readonly string[] = ['REVIEWED', 'ACKNOWLEDGED'];
/** The statuses a report made by push may start in: the steps come later. */
const NEW_REPORT_STATUSES = ['AUTO_GENERATED', 'DRAFT', 'SUBMITTED'];

export const ACTOR_FROM_TOKEN = 'The reviewer and acknowledger of a report are set by the server.';
export const SEND_NOT_READY = 'Only reviewed or acknowledged reports that were not sent yet can be sent.';
export const STATUS_KEPT = "The administrator's edit keeps the report's status; approve or acknowledge it instead.";
export const ADMIN_FIELDS_ONLY =
  "The administrator may change only a report's content, its status steps and its sending.";

export const statusOf = (report: Data | null | undefined): string => String(report?.status || 'AUTO_GENERATED');
export const isSent = (report: Data | null | undefined): boolean => report?.isSent === true || report?.isSent === 1;

/** The school account as the actor of a step. */
export const schoolActor = (identity: Identity) => ({ id: identity.schoolId, model: 'School' });

/** Whether the actor a client names is the caller's school account. */
export const isOwnSchoolActor = (identity: Identity, id: unknown, model: unknown) =>
  id === identity.schoolId && model === 'School';

/**
 * Why the administrator's push may not make this change, or null. Fills in the server's part of a
 * step on `record` (the actor, and the time when the push carries none). A new record (a draft the
 * administrator made on a class page) starts unfinished and unsent.
 */
export function adminPushProblem(identity: Identity, stored: Data | null, data: Data, record: Data): string | null {
  if (ACTOR_FIELDS.some((field) => field in data && !sameValue(data[field], stored?.[field]))) return ACTOR_FROM_TOKEN;
  if (!stored) {
    if (!NEW_REPORT_STATUSES.includes(statusOf(record)) || isSent(record))
      return 'A new report starts unfinished; approve, acknowledge and send it afterwards.';
    return null;
  }
  const known = [...ADMIN_CONTENT_FIELDS, ...STEP_FIELDS, ...ACTOR_FIELDS];
  // The page keeps Booleans as 1 and 0, and sends back the whole record it holds.
  const asStored = (value: unknown) => (value === 1 ? true : value === 0 ? false : value);
  // The bookkeeping a page sends with every change (its own updatedAt among it) is the server's to restamp.
  const changed = (field: string) =>
    !known.includes(field) && !HANDLED_ELSEWHERE.has(field) && !sameValue(asStored(data[field]), stored[field]);
  if (Object.keys(data).some(changed)) return ADMIN_FIELDS_ONLY;
  const from = statusOf(stored);
  const to = statusOf(record);
  const now = new Date().toISOString();
  if (to !== from) {
    if (STEP_FROM[to] !== from) return `A report cannot move from ${from} to ${to}.`;
    if (to === 'REVIEWED')
      Object.assign(record, { reviewedBy: schoolActor(identity), reviewedAt: data.reviewedAt ?? now });
    else Object.assign(record, { acknowledgedBy: schoolActor(identity), acknowledgedAt: data.acknowledgedAt ?? now });
  } else if (
    ['reviewedAt', 'acknowledgedAt'].some((field) => field in data && !sameValue(data[field], stored[field]))
  ) {
    return 'The review times change only with their steps.';
  }
  if (isSent(stored) && !isSent(record)) return 'A report sent to the parents stays sent.';
  if (!isSent(stored) && isSent(record)) {
    if (!SENDABLE.includes(to)) return SEND_NOT_READY;
    record.isSent = true;
    record.isSentAt = data.isSentAt ?? now;
  }
  return null;
}
