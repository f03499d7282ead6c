/**
 * What the ledger says about the records it follows: who acted, each record's name in words, the
 * fields it compares, and the entry one change of a payment, score or incident makes. Every writer
 * goes through `recordLedgerEntry`, which signs with the server's key.
 */
import { nairaText } from '@qen/contract';
import type { Identity, Services } from '../../graphql/context.js';
import type { Storage } from '../../storage/db.js';
import { refOf, textOf, type Data } from '../grades/index.js';
import { liveRecord } from '../../shared/schoolDay.js';
import {
  appendLedgerEntry,
  type LedgerActor,
  type LedgerChange,
  type LedgerEntry,
  type LedgerInput,
} from './ledgerChain.js';
import { noteOwnEntry } from './ledgerWriteModes.js';

export const PAYMENTS = 'payments';
export const GRADES = 'grade_records';
export const INCIDENTS = 'disciplinary_records';

const PUBLISHED_REPORT = new Set(['REVIEWED', 'ACKNOWLEDGED']);

/** Writes one entry for a school with the server's signing key. */
export function recordLedgerEntry(
  services: Pick<Services, 'storage' | 'ledgerSigningKey'>,
  schoolId: string,
  input: LedgerInput,
): LedgerEntry {
  // An entry speaks for its record and for the records it links (one reconciliation of many payments).
  for (const record of [input.record, ...(input.links ?? [])]) noteOwnEntry(record);
  return appendLedgerEntry(services.storage, schoolId, input, { key: services.ledgerSigningKey ?? null });
}

const fullName = (data: Data | undefined | null) =>
  `${textOf(data?.firstName)} ${textOf(data?.lastName)}`.replace(/\s+/g, ' ').trim();

const STAFF_COLLECTION = { teacher: 'teachers', 'non-teaching-staff': 'non_teaching_staff' } as const;
const STAFF_ROLE = { teacher: 'Teacher', 'non-teaching-staff': 'Non-teaching staff' } as const;

/** The token's holder as an entry names them: the school for the administrator, else the staff member. */
export function actorOf(storage: Storage, identity: Identity): LedgerActor {
  if (identity.role === 'admin') {
    const school = storage.getRecord('schools', identity.schoolId)?.data;
    return { id: identity.schoolId, model: 'School', name: textOf(school?.name) || null, role: 'Admin' };
  }
  const record = storage.getRecord(STAFF_COLLECTION[identity.role], identity.userId)?.data;
  return { id: identity.userId, model: 'Staff', name: fullName(record) || null, role: STAFF_ROLE[identity.role] };
}

/**
 * The student's id and name a record refers to. A deleted student keeps their name in the entry;
 * a student of another school is never named, whatever the record says.
 */
export function studentOf(storage: Storage, schoolId: string, data: Data): { id: string | null; name: string | null } {
  const id = refOf(data, 'student');
  const stored = id ? storage.getRecord('students', id) : null;
  const student = stored?.schoolId === schoolId ? stored : null;
  return { id, name: student ? fullName(student.data) || null : null };
}

const nameOf = (storage: Storage, schoolId: string, collection: string, id: string | null) =>
  textOf(liveRecord(storage, collection, schoolId, id)?.data.name) || null;

/** A score's name in words: subject, component (or "Score") and term, leaving out what is missing. */
export function scoreLabel(storage: Storage, schoolId: string, data: Data): string {
  return [
    nameOf(storage, schoolId, 'subjects', refOf(data, 'subject')),
    nameOf(storage, schoolId, 'cass', refOf(data, 'cass')) ?? 'Score',
    nameOf(storage, schoolId, 'terms', refOf(data, 'term')),
  ]
    .filter(Boolean)
    .join(' · ');
}

export function paymentLabel(data: Data): string {
  const receipt = textOf(data.receiptNumber);
  const amount = typeof data.amount === 'number' ? ` · ${nairaText(data.amount, { locale: 'en-NG' })}` : '';
  return `Payment ${receipt || 'without receipt'}${amount}`;
}

/** How each followed store names its records and which fields its entries compare. */
interface Followed {
  model: string;
  noun: string;
  label: (storage: Storage, schoolId: string, data: Data) => string;
  fields: ReadonlyArray<readonly [field: string, label: string]>;
}

export const FOLLOWED: Readonly<Record<string, Followed>> = {
  [PAYMENTS]: {
    model: 'Payment',
    noun: 'Payment',
    label: (_storage, _school, data) => paymentLabel(data),
    fields: [
      ['amount', 'Amount'],
      ['paymentType', 'Fee type'],
      ['paymentMethod', 'Paid by'],
      ['status', 'Status'],
      ['receiptNumber', 'Receipt'],
      ['date', 'Date paid'],
      ['description', 'Description'],
      ['reversalReason', 'Reason for reversal'],
      ['reconciliationRef', 'Reconciled against'],
    ],
  },
  [GRADES]: {
    model: 'GradeRecord',
    noun: 'Score',
    label: scoreLabel,
    fields: [
      ['percentage', 'Score'],
      ['cassStatus', 'Marked as'],
      ['comment', 'Comment'],
    ],
  },
  [INCIDENTS]: {
    model: 'DisciplinaryRecord',
    noun: 'Incident',
    label: (_storage, _school, data) => textOf(data.title) || 'Incident',
    fields: [
      ['title', 'Title'],
      ['category', 'Category'],
      ['severity', 'Severity'],
      ['status', 'Status'],
      ['date', 'Date'],
      ['description', 'What happened'],
      ['actionTaken', 'Action taken'],
      ['resolution', 'Resolution'],
    ],
  },
};

/** The action codes of each store's creation, change and removal, and their words. */
const VERBS = {
  create: ['RECORDED', 'recorded'],
  update: ['CHANGED', 'changed'],
  delete: ['REMOVED', 'removed'],
} as const;
const ACTION_PREFIX: Readonly<Record<string, string>> = {
  [PAYMENTS]: 'PAYMENT',
  [GRADES]: 'SCORE',
  [INCIDENTS]: 'INCIDENT',
};

const same = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/** One item per compared field that differs; `from` null throughout for a creation. */
export function changesOf(fields: Followed['fields'], before: Data | null, after: Data): LedgerChange[] {
  return fields.flatMap(([field, label]) => {
    if (before ? same(before[field], after[field]) : after[field] == null || after[field] === '') return [];
    return [{ field, label, from: before ? (before[field] ?? null) : null, to: after[field] ?? null }];
  });
}

/** Whether the student's terminal report of the term was already published. */
export function reportPublished(storage: Storage, schoolId: string, studentId: string | null, termId: string | null) {
  if (!studentId || !termId) return false;
  return storage
    .listLive({
      collection: 'terminal_reports',
      schoolId,
      where: [
        { paths: ['$.studentId', '$.student', '$.student.id'], value: studentId },
        { paths: ['$.termId', '$.term', '$.term.id'], value: termId },
      ],
      offset: 0,
      limit: 5,
    })
    .items.some((report) => PUBLISHED_REPORT.has(textOf(report.data.status)));
}

/** What `describeChange` needs besides the change itself. */
export interface ChangeContext {
  actor: LedgerActor;
  via?: LedgerInput['via'];
  at?: string;
}

/**
 * The entry for one change of a followed record, or null when nothing the ledger compares changed
 * (an update of bookkeeping only). A removal keeps what the record held as the snapshot.
 */
export function describeChange(
  storage: Storage,
  schoolId: string,
  store: string,
  id: string,
  operation: 'create' | 'update' | 'delete',
  before: Data | null,
  after: Data | null,
  context: ChangeContext,
): LedgerInput | null {
  const followed = FOLLOWED[store];
  if (!followed) return null;
  const data = after ?? before ?? {};
  const changes =
    operation === 'delete' ? [] : changesOf(followed.fields, operation === 'create' ? null : before, data);
  if (operation === 'update' && changes.length === 0) return null;
  const student = studentOf(storage, schoolId, data);
  const term = refOf(data, 'term');
  const [code, verb] = VERBS[operation];
  return {
    action: `${ACTION_PREFIX[store]}_${code}`,
    actionLabel: `${followed.noun} ${verb}`,
    actor: context.actor,
    via: context.via ?? null,
    record: { model: followed.model, id },
    recordLabel: followed.label(storage, schoolId, data),
    studentName: student.name,
    student: student.id,
    term,
    flags: store === GRADES && reportPublished(storage, schoolId, student.id, term) ? ['AFTER_REPORT_PUBLISHED'] : [],
    snapshot:
      operation === 'delete'
        ? Object.fromEntries(followed.fields.map(([field, label]) => [label, data[field] ?? null]))
        : null,
    changes,
    at: context.at,
  };
}
