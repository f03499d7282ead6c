import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { announcementIds, announcementParentItem } from '../events/index.js';
import { liveOf, ownRecord, refOf, TERMINAL_REPORTS, textOf, type Data } from './reportRecords.js';

export const parentSignalsTypeDefs = `
enum ParentItemKind { TERMINAL_REPORT ANNOUNCEMENT }
enum FollowUpAudience { NOT_OPENED NOT_ACKNOWLEDGED }
type ParentSignalsAccess { enabled: Boolean!, seesAll: Boolean! }
type ParentSignalsSummary {
  kind: ParentItemKind!, itemId: ID!, title: String!, sentAt: String, parents: Int!, opened: Int!, acknowledged: Int!
  requiresAcknowledgement: Boolean!
}
type ParentChannelSignal { channel: String!, status: String!, text: String! }
type ParentClassSignals { label: String!, parents: Int!, reached: Int!, opened: Int!, acknowledged: Int!, noRoute: Int! }
type ParentSignalRow {
  parentId: ID!, parentName: String!, children: [String!]!, classes: [String!]!, channels: [ParentChannelSignal!]!
  reached: Boolean!, noRoute: Boolean!, openedAt: String, acknowledgedAt: String, remindersSent: Int!
}
type ParentSignalsDetail {
  kind: ParentItemKind!, itemId: ID!, title: String!, sentAt: String
  parents: Int!, reached: Int!, opened: Int!, acknowledged: Int!, noRoute: Int!
  byClass: [ParentClassSignals!]!, rows: [ParentSignalRow!]!, note: String, emailNote: String, canFollowUp: Boolean!
}
type ParentFollowUpResult { sent: Int! }
extend type Query {
  "Whether the signed-in user may see what parents did with what the school sent them."
  myParentSignalsAccess: ParentSignalsAccess!
  parentSignalsList(since: DateTime): [ParentSignalsSummary!]!
  parentSignals(kind: ParentItemKind!, id: ID!): ParentSignalsDetail!
}
extend type Mutation {
  "A reminder to the parents who have not opened or acknowledged an item; at most two a day per item."
  sendParentFollowUp(
    kind: ParentItemKind!, id: ID!, audience: FollowUpAudience!, parents: [ID!], message: String!
  ): ParentFollowUpResult!
}
`;

/** What each parent got of an item: one document per item and parent, made when something happens to it. */
export const PARENT_DELIVERIES = 'parent_deliveries';
/** The follow-ups sent about an item, for the daily limit. */
const PARENT_FOLLOW_UPS = 'parent_follow_ups';
const PUBLISHED = new Set(['REVIEWED', 'ACKNOWLEDGED']);
const FOLLOW_UPS_A_DAY = 2;
const MESSAGE_MIN = 5;
const MESSAGE_MAX = 1000;
const LIST_MAX = 200;

type Kind = 'TERMINAL_REPORT' | 'ANNOUNCEMENT';

interface Item {
  kind: Kind;
  itemId: string;
  title: string;
  sentAt: string | null;
  studentIds: string[];
  /** Whether parents are asked to confirm; a published report always asks. */
  requiresAcknowledgement: boolean;
}

const deliveryId = (kind: string, itemId: string, parentId: string) => `${kind}:${itemId}:${parentId}`;
const nameOf = (person: Data | undefined) => `${textOf(person?.firstName)} ${textOf(person?.lastName)}`.trim();

/** A published terminal report as an item sent to its student's parents; null for any other report. */
function reportItem(storage: Storage, report: StoredRecord): Item | null {
  if (!PUBLISHED.has(textOf(report.data.status))) return null;
  const schoolId = report.schoolId!;
  const studentId = refOf(report.data, 'student');
  const student = ownRecord(storage, 'students', schoolId, studentId)?.data;
  const term = ownRecord(storage, 'terms', schoolId, refOf(report.data, 'term'))?.data;
  const name = nameOf(student) || 'A student';
  return {
    kind: 'TERMINAL_REPORT',
    itemId: report.id,
    title: `Terminal report: ${name}${term ? ` · ${textOf(term.name)}` : ''}`,
    sentAt: textOf(report.data.reviewedAt) || null,
    studentIds: studentId ? [studentId] : [],
    requiresAcknowledgement: true,
  };
}

function itemOf(storage: Storage, schoolId: string, kind: string, id: string): Item {
  if (kind === 'TERMINAL_REPORT') {
    const report = ownRecord(storage, TERMINAL_REPORTS, schoolId, id);
    const item = report && reportItem(storage, report);
    if (item) return item;
    throw notFound('No published terminal report with that id.');
  }
  const announcement = kind === 'ANNOUNCEMENT' ? announcementParentItem(storage, schoolId, id) : null;
  if (announcement) return announcement;
  throw notFound('No announcement with that id has been sent to parents.');
}

/** The parents of the item's students (approved links only), each with their own children. */
function parentsOf(storage: Storage, schoolId: string, item: Item) {
  const links = liveOf(storage, 'parent_student_links', schoolId).filter((l) => l.data.status === 'ACTIVE');
  const parentIds = [
    ...new Set(links.filter((l) => item.studentIds.includes(textOf(l.data.studentId))).map((l) => l.data.parentId)),
  ].map(String);
  return parentIds.flatMap((parentId) => {
    const parent = ownRecord(storage, 'parents', schoolId, parentId);
    if (!parent) return [];
    const children = links
      .filter((l) => l.data.parentId === parentId)
      .flatMap((l) => {
        const child = ownRecord(storage, 'students', schoolId, textOf(l.data.studentId));
        return child ? [child] : [];
      });
    return [{ parent, children }];
  });
}

function classLabel(storage: Storage, schoolId: string, child: StoredRecord): string {
  const section = ownRecord(storage, 'class_sections', schoolId, refOf(child.data, 'class'))?.data;
  const klass = ownRecord(storage, 'classes', schoolId, refOf(section, 'class'))?.data;
  return [textOf(klass?.name), textOf(section?.section)].filter(Boolean).join(' ') || 'No class';
}

/** One parent's row: the channels their contact details give and what the deliveries recorded. */
function rowOf(storage: Storage, schoolId: string, item: Item, parent: StoredRecord, children: StoredRecord[]) {
  const delivery = storage.getRecord(PARENT_DELIVERIES, deliveryId(item.kind, item.itemId, parent.id));
  const d = (delivery?.schoolId === schoolId ? delivery.data : {}) as Data;
  const email = textOf(parent.data.email);
  const phone = textOf(parent.data.phone);
  const bounced = d.emailBounced === true;
  const channels = [
    ...(email
      ? [
          bounced
            ? { channel: 'EMAIL', status: 'BOUNCED', text: `E-mail to ${email} bounced` }
            : { channel: 'EMAIL', status: 'DELIVERED', text: `E-mail delivered to ${email}` },
        ]
      : []),
    ...(phone ? [{ channel: 'SMS', status: 'SENT', text: `Text message sent to ${phone}` }] : []),
  ];
  const noRoute = channels.length === 0;
  const reached = channels.some((c) => c.status !== 'BOUNCED');
  return {
    parentId: parent.id,
    parentName: textOf(parent.data.name) || nameOf(parent.data) || 'A parent',
    children: children.map((c) => nameOf(c.data)).filter(Boolean),
    classes: [...new Set(children.map((c) => classLabel(storage, schoolId, c)))],
    channels: noRoute ? [{ channel: 'APP', status: 'INBOX', text: 'In the app inbox only' }] : channels,
    reached,
    noRoute,
    openedAt: textOf(d.openedAt) || null,
    acknowledgedAt: textOf(d.acknowledgedAt) || null,
    remindersSent: typeof d.remindersSent === 'number' ? d.remindersSent : 0,
  };
}

type Row = ReturnType<typeof rowOf>;

const counts = (rows: Row[]) => ({
  parents: rows.length,
  reached: rows.filter((r) => r.reached).length,
  opened: rows.filter((r) => r.openedAt || r.acknowledgedAt).length,
  acknowledged: rows.filter((r) => r.acknowledgedAt).length,
  noRoute: rows.filter((r) => r.noRoute).length,
});

function rowsOf(storage: Storage, schoolId: string, item: Item): Row[] {
  return parentsOf(storage, schoolId, item)
    .map(({ parent, children }) => rowOf(storage, schoolId, item, parent, children))
    .sort((a, b) => a.parentName.localeCompare(b.parentName));
}

function myParentSignalsAccess(_: unknown, __: unknown, ctx: Context) {
  const admin = requireIdentity(ctx).role === 'admin';
  return { enabled: admin, seesAll: admin };
}

function parentSignalsList(_: unknown, { since }: { since?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const from = since ? Date.parse(since) : Number.NEGATIVE_INFINITY;
  if (Number.isNaN(from)) throw badInput('since is not a date.');
  const reports = liveOf(storage, TERMINAL_REPORTS, schoolId).map((report) => reportItem(storage, report));
  const announcements = announcementIds(storage, schoolId).map((id) => announcementParentItem(storage, schoolId, id));
  return [...reports, ...announcements]
    .flatMap((item) => (item && (!item.sentAt || Date.parse(item.sentAt) >= from) ? [item] : []))
    .sort((a, b) => (b.sentAt ?? '').localeCompare(a.sentAt ?? ''))
    .slice(0, LIST_MAX)
    .map((item) => {
      const { parents, opened, acknowledged } = counts(rowsOf(storage, schoolId, item));
      const { kind, itemId, title, sentAt, requiresAcknowledgement } = item;
      return { kind, itemId, title, sentAt, parents, opened, acknowledged, requiresAcknowledgement };
    });
}

function parentSignals(_: unknown, args: { kind: Kind; id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const item = itemOf(storage, schoolId, args.kind, args.id);
  const rows = rowsOf(storage, schoolId, item);
  const labels = [...new Set(rows.flatMap((r) => r.classes))];
  const byClass = labels.map((label) => {
    const { parents, reached, opened, acknowledged, noRoute } = counts(rows.filter((r) => r.classes.includes(label)));
    return { label, parents, reached, opened, acknowledged, noRoute };
  });
  return {
    kind: item.kind,
    itemId: item.itemId,
    title: item.title,
    sentAt: item.sentAt,
    ...counts(rows),
    byClass,
    rows,
    note:
      rows.length === 0
        ? 'No parent is linked to this student yet, so nobody was sent this.'
        : 'Each parent linked to the student was sent this when it was published.',
    emailNote: 'An e-mail counts as reached once the parent’s mail server took it; opening counts only in the app.',
    canFollowUp: rows.length > 0,
  };
}

/** The start of the UTC day of `now`, as ISO text. */
const dayStart = (now: number) => new Date(Math.floor(now / 86_400_000) * 86_400_000).toISOString();

function sendParentFollowUp(
  _: unknown,
  args: {
    kind: Kind;
    id: string;
    audience: 'NOT_OPENED' | 'NOT_ACKNOWLEDGED';
    parents?: string[] | null;
    message: string;
  },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const message = args.message.trim();
  if (message.length < MESSAGE_MIN) throw badInput(`A follow-up needs at least ${MESSAGE_MIN} characters.`);
  if (message.length > MESSAGE_MAX) throw badInput(`A follow-up may be at most ${MESSAGE_MAX} characters.`);
  const item = itemOf(storage, identity.schoolId, args.kind, args.id);
  const now = Date.now();
  const today = dayStart(now);
  const sentToday = liveOf(storage, PARENT_FOLLOW_UPS, identity.schoolId).filter(
    (f) => f.data.kind === item.kind && f.data.itemId === item.itemId && textOf(f.data.sentAt) >= today,
  );
  if (sentToday.length >= FOLLOW_UPS_A_DAY) {
    throw badInput('At most two follow-ups a day can be sent about one item. Try again tomorrow.');
  }
  const chosen = args.parents ? new Set(args.parents) : null;
  const recipients = rowsOf(storage, identity.schoolId, item).filter(
    (r) =>
      (!chosen || chosen.has(r.parentId)) &&
      (args.audience === 'NOT_OPENED' ? !r.openedAt && !r.acknowledgedAt : !r.acknowledgedAt),
  );
  storage.transaction(() => {
    for (const row of recipients) {
      const id = deliveryId(item.kind, item.itemId, row.parentId);
      const stored = storage.getRecord(PARENT_DELIVERIES, id);
      const data = (stored?.data ?? { kind: item.kind, itemId: item.itemId, parentId: row.parentId }) as Data;
      storage.saveDocument(PARENT_DELIVERIES, id, identity.schoolId, {
        ...data,
        remindersSent: (typeof data.remindersSent === 'number' ? data.remindersSent : 0) + 1,
        lastReminderAt: new Date(now).toISOString(),
      });
    }
    storage.saveDocument(PARENT_FOLLOW_UPS, `${item.kind}:${item.itemId}:${now}`, identity.schoolId, {
      kind: item.kind,
      itemId: item.itemId,
      audience: args.audience,
      message,
      sentAt: new Date(now).toISOString(),
      sentBy: identity.userId,
      sent: recipients.length,
    });
  });
  return { sent: recipients.length };
}

/**
 * What the parent app reports: a parent opened or acknowledged an item (test mode). Answers the
 * delivery, or an error for an unknown item or a parent it was not sent to.
 */
export function recordParentSignal(
  services: Pick<Services, 'storage'>,
  body: unknown,
  now: number,
): Data | { error: string } {
  const input = (body ?? {}) as Data;
  const kind = textOf(input.kind) || 'TERMINAL_REPORT';
  const itemId = textOf(input.itemId);
  const parentId = textOf(input.parentId);
  const { storage } = services;
  const sent = kind === 'ANNOUNCEMENT' ? storage.getRecord('announcements', itemId) : null;
  const report = kind === 'TERMINAL_REPORT' ? storage.getRecord(TERMINAL_REPORTS, itemId) : null;
  const schoolId = (sent ?? report)?.schoolId;
  if (sent && schoolId) {
    const item = announcementParentItem(storage, schoolId, itemId);
    if (!item) return { error: 'That announcement was deleted.' };
    return recordSignal(storage, schoolId, item, parentId, input, now);
  }
  if (!report || report.deleted || !report.schoolId)
    return { error: 'Give the itemId of a terminal report or announcement.' };
  const item = reportItem(storage, report);
  if (!item) return { error: 'That report is not published.' };
  return recordSignal(storage, report.schoolId, item, parentId, input, now);
}

/** Records what one parent did with an item sent to them; an error when it was not sent to them. */
function recordSignal(
  storage: Storage,
  schoolId: string,
  item: Item,
  parentId: string,
  input: Data,
  now: number,
): Data | { error: string } {
  const { kind, itemId } = item;
  if (!parentsOf(storage, schoolId, item).some((p) => p.parent.id === parentId)) {
    return { error: 'That parent was not sent this item.' };
  }
  const id = deliveryId(kind, itemId, parentId);
  const data = (storage.getRecord(PARENT_DELIVERIES, id)?.data ?? { kind, itemId, parentId }) as Data;
  const at = new Date(now).toISOString();
  const next = {
    ...data,
    ...(input.opened === true || input.acknowledged === true ? { openedAt: data.openedAt ?? at } : {}),
    ...(input.acknowledged === true ? { acknowledgedAt: data.acknowledgedAt ?? at } : {}),
  };
  storage.saveDocument(PARENT_DELIVERIES, id, schoolId, next);
  return next;
}

export const parentSignalsResolvers = {
  Query: { myParentSignalsAccess, parentSignalsList, parentSignals },
  Mutation: { sendParentFollowUp },
};
