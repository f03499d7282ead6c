import { createHash } from 'node:crypto';
import { print, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import {
  ADMIN_SYNC_ROWS,
  STORE_DESCRIPTIONS,
  TEACHER_SYNC_ROWS,
  checkStoreDescriptions,
  selectionsByCollection,
  type StoreDescription,
} from '@qen/contract';
import { STORES } from '../../../server/src/sync/stores';
import { adminSyncDocumentSet } from '../../../web/core/sync/documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../../../web/core/sync/documents/listDocuments';
import { teacherSyncDocumentSet } from '../../../web/core/sync/documents/teacherSyncDocuments';
import {
  RECORDED_ADMIN_SYNC_ROWS,
  RECORDED_DOCUMENT_DIGESTS,
  RECORDED_SELECTION_DIGESTS,
  RECORDED_SERVER_STORES,
  RECORDED_TEACHER_SYNC_ROWS,
} from './storeTables.fixture';

// Stores added after the recording are not compared: a new store edits its description alone.

/** The value as JSON would carry it: a trailing undefined in a row would show as null. */
const plain = (value: unknown): unknown => JSON.parse(JSON.stringify(value));
const digest = (text: string) => createHash('sha256').update(text).digest('hex').slice(0, 16);

/** The recorded part of a derived table: a store added since is not compared. */
const recordedOnly = <T extends readonly unknown[]>(rows: readonly T[], recorded: readonly (readonly unknown[])[]) => {
  const names = new Set(recorded.map((row) => row[0]));
  return rows.filter((row) => names.has(row[0]));
};

describe('the tables read off the store descriptions', () => {
  it('give the sync rows that were written out by hand, in their order', () => {
    expect(plain(recordedOnly(ADMIN_SYNC_ROWS, RECORDED_ADMIN_SYNC_ROWS))).toEqual(RECORDED_ADMIN_SYNC_ROWS);
    expect(plain(recordedOnly(TEACHER_SYNC_ROWS, RECORDED_TEACHER_SYNC_ROWS))).toEqual(RECORDED_TEACHER_SYNC_ROWS);
  });

  it("give the stand-in's store table: collections, types, required fields and versioned stores", () => {
    const derived = [...STORES.values()].map((s) => [s.store, s.collection, s.typeName, s.required, s.versioned]);
    const byStore = (rows: readonly (readonly unknown[])[]) =>
      [...rows].sort((a, b) => String(a[0]).localeCompare(String(b[0])));
    expect(plain(byStore(recordedOnly(derived, RECORDED_SERVER_STORES)))).toEqual(byStore(RECORDED_SERVER_STORES));
  });

  it('give every sync and list document byte for byte as before', () => {
    const digests: Record<string, string> = {};
    const add = (prefix: string, documents: Readonly<Record<string, unknown>>) => {
      for (const [key, document] of Object.entries(documents)) {
        digests[`${prefix} ${key}`] = digest(print(document as DocumentNode));
      }
    };
    add('admin', adminSyncDocumentSet.documents);
    add('teacher', teacherSyncDocumentSet.documents);
    add('list', LIST_DOCUMENTS);
    const recorded = Object.keys(RECORDED_DOCUMENT_DIGESTS).map((key) => [key, digests[key]]);
    expect(Object.fromEntries(recorded)).toEqual(RECORDED_DOCUMENT_DIGESTS);
  });

  it("give the server's record types the same selections", () => {
    const digests = Object.fromEntries(
      Object.entries(selectionsByCollection()).map(([collection, texts]) => [
        collection,
        digest(JSON.stringify(texts)),
      ]),
    );
    expect(digests).toEqual(RECORDED_SELECTION_DIGESTS);
  });
});

describe('store descriptions', () => {
  const payments: StoreDescription = { name: 'payments', type: 'Payment', admin: { place: 10, pull: 'Payment' } };

  it('the shipped list passes its own checks', () => {
    expect(checkStoreDescriptions(STORE_DESCRIPTIONS)).toBe(STORE_DESCRIPTIONS);
  });

  it.each([
    [
      'a name given twice',
      [payments, { ...payments, admin: { place: 20, pull: 'Payment' } }],
      'Store "payments" is described twice',
    ],
    [
      'two stores at one place of a sync',
      [payments, { name: 'invoices', type: 'Invoice', admin: { place: 10, pull: 'Invoice' } }],
      'Stores "payments" and "invoices" take the same place in the admin\'s sync',
    ],
    [
      'a sync without an operation',
      [{ name: 'payments', type: 'Payment', teacher: { place: 1 } }],
      "the teacher's sync has no operation",
    ],
    [
      'a shared table no store owns',
      [{ name: 'school', type: 'School', table: 'schools' }],
      'no store owns table "schools"',
    ],
    [
      'a shared table with fields of its own',
      [
        { name: 'schools', type: 'School' },
        { name: 'school', type: 'School', table: 'schools', fields: { address: 'json' } },
      ],
      'the fields of "schools" belong to that store',
    ],
    [
      "a teacher's pull on a root field of its own name",
      [{ name: 'payments', type: 'Payment', teacher: { place: 1, pull: ['Payment', 'getPayments'] } }],
      "a teacher's pull is answered on its own root field",
    ],
    [
      'a teacher selection without a typed teacher pull',
      [{ name: 'payments', type: 'Payment', teacher: { place: 1, pull: 'Payment', whole: true, selection: 'id' } }],
      'a teacher selection needs a typed teacher pull',
    ],
    [
      'a field without a column in a store that is not sealed',
      [{ name: 'payments', type: 'Payment', fields: { age: { kind: 'number', payloadOnly: true } } }],
      'field "age" has no column and the store is not sealed',
    ],
  ] as const)('refuses %s', (_case, descriptions, message) => {
    expect(() => checkStoreDescriptions(descriptions as unknown as readonly StoreDescription[])).toThrow(message);
  });
});
