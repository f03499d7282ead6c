import { Kind, validate, type DocumentNode, type OperationDefinitionNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { buildAppSchema } from '../../../server/src/graphql/schema';
import { adminSyncDocumentSet } from '../../../web/core/sync/documents/adminSyncDocuments';
import * as coreMutations from '../../../web/core/sync/documents/coreMutations';
import { constantNameOf } from '../../../web/core/sync/documents/documentBuilders';
import { LIST_DOCUMENTS, LIST_OPERATIONS } from '../../../web/core/sync/documents/listDocuments';
import {
  ADMIN_PULL_SELECTIONS,
  applySelectionRule,
  parseSelection,
  printSelection,
  teacherPullSelection,
} from '@qen/contract';
import { ON_STORES_CHANGED } from '../../../web/core/sync/documents/storesChanged';
import { teacherSyncDocumentSet } from '../../../web/core/sync/documents/teacherSyncDocuments';

const { schema } = buildAppSchema();

function operationOf(document: DocumentNode): OperationDefinitionNode {
  const operations = document.definitions.filter(
    (d): d is OperationDefinitionNode => d.kind === Kind.OPERATION_DEFINITION,
  );
  expect(operations).toHaveLength(1);
  return operations[0];
}

function rootFieldsOf(document: DocumentNode): string[] {
  return operationOf(document).selectionSet.selections.flatMap((s) => (s.kind === Kind.FIELD ? [s.name.value] : []));
}

function variablesOf(document: DocumentNode): string[] {
  return (operationOf(document).variableDefinitions ?? []).map((v) => {
    const type =
      v.type.kind === Kind.NON_NULL_TYPE
        ? `${(v.type.type as { name: { value: string } }).name.value}!`
        : (v.type as { name: { value: string } }).name.value;
    return `$${v.variable.name.value}: ${type}`;
  });
}

const syncOperations = [
  ...adminSyncDocumentSet.operations.map((op) => ({
    ...op,
    role: 'admin',
    document: adminSyncDocumentSet.documents[op.key],
  })),
  ...teacherSyncDocumentSet.operations.map((op) => ({
    ...op,
    role: 'teacher',
    document: teacherSyncDocumentSet.documents[op.key],
  })),
];

describe('sync documents', () => {
  it.each([
    ['admin', 'pull', 66],
    ['admin', 'push', 61],
    ['teacher', 'pull', 33],
    ['teacher', 'push', 19],
  ])('the %s module holds its %s documents', (role, kind, count) => {
    expect(syncOperations.filter((op) => op.role === role && op.kind === kind)).toHaveLength(count);
  });

  it('has 179 documents with distinct operation names', () => {
    expect(syncOperations).toHaveLength(179);
    expect(new Set(syncOperations.map((op) => op.operation)).size).toBe(179);
  });

  it.each(syncOperations.map((op) => [op.operation, op] as const))(
    '%s follows the naming and shape rules',
    (operation, op) => {
      expect(op.key).toBe(constantNameOf(operation));
      expect(operationOf(op.document).name?.value).toBe(operation);
      const expectedRoot =
        operation === 'GetStaffMovementChanges'
          ? 'getStaffMovementLogChanges'
          : operation[0].toLowerCase() + operation.slice(1);
      expect(rootFieldsOf(op.document)).toEqual([expectedRoot]);
      if (op.kind === 'pull') {
        expect(operation).toMatch(
          op.role === 'teacher' ? /^GetTeacher\w+Changes$/ : /^Get(?!Teacher(?!Availability|Changes))\w+Changes$/,
        );
        expect(variablesOf(op.document)).toEqual(['$input: SyncInput!']);
      } else {
        expect(operation).toMatch(op.role === 'teacher' ? /^SyncTeacher\w+$/ : /^Sync\w+$/);
        expect(variablesOf(op.document)).toEqual(['$input: SyncMutationInput!']);
        const fragment = op.document.definitions.find((d) => d.kind === Kind.FRAGMENT_DEFINITION);
        expect(fragment && fragment.kind === Kind.FRAGMENT_DEFINITION && fragment.name.value).toBe('SyncResult');
      }
    },
  );

  it.each(syncOperations.map((op) => [`${op.role} ${op.operation}`, op.document] as const))(
    'the stand-in server accepts %s',
    (_name, document) => {
      expect(validate(schema, document).map((e) => e.message)).toEqual([]);
    },
  );

  it.each([
    // Stores whose pulls answer whole records select no item fields.
    ['GET_ADMIN_LESSON_NOTE_CHANGES', 'admin', true],
    ['GET_CONTINUITY_INCIDENT_CHANGES', 'admin', true],
    ['GET_TEACHER_SCHEME_OF_WORK_WEEK_CHANGES', 'teacher', true],
    ['GET_TEACHER_LESSON_NOTE_CHANGES', 'teacher', false],
    ['GET_SCHOOL_CHANGES', 'admin', false],
  ])('%s answers whole records: %s', (key, role, whole) => {
    const set = role === 'admin' ? adminSyncDocumentSet : teacherSyncDocumentSet;
    expect(set.operations.find((op) => op.key === key)?.whole).toBe(whole);
  });
});

describe('teacher selections', () => {
  const fieldsOf = (store: string) => parseSelection(teacherPullSelection(store) ?? '');

  it('leaves tombstone fields out of the assignments pull, so a teacher never receives one', () => {
    expect(fieldsOf('assignments').has('_deleted')).toBe(false);
    expect(fieldsOf('assignments').has('deletedAt')).toBe(false);
    expect(fieldsOf('assignments').has('title')).toBe(true);
  });

  it.each([
    [
      'teacher_availability',
      'fixedSchedules {scheduledBy, day, event, facility {id}, note, period, subject {id}, timeEnd, timeStart, type}',
    ],
    ['exam_types', 'invigilators {id}'],
    ['teachers', 'subjects {id, classes, subject {id, name}}'],
  ])('%s selects %s', (store, fragment) => {
    expect(teacherPullSelection(store)).toContain(fragment);
  });

  it.each([
    ['subject_assignments', 'school'],
    ['daily_reports', 'createdAt'],
    ['teaching_aids', 'createdAt'],
    ['teachers', 'effectivePermissions'],
  ])('%s adds %s', (store, field) => {
    expect(fieldsOf(store).has(field)).toBe(true);
  });

  it('takes the administrator selection unchanged where no rule applies', () => {
    expect(teacherPullSelection('terminal_reports')).toBe(ADMIN_PULL_SELECTIONS.terminal_reports);
    expect(printSelection(parseSelection('a, b {c, d {e}}'))).toBe('a, b {c, d {e}}');
  });

  it('refuses a rule naming a field the base does not select', () => {
    expect(() => applySelectionRule('a, b', { without: ['c'] })).toThrow('no field "c"');
    expect(() => parseSelection('a {b')).toThrow('missing "}"');
  });
});

describe('list, subscription and core documents', () => {
  it.each(LIST_OPERATIONS.map((op) => [op.key, op] as const))('%s', (key, op) => {
    const document = LIST_DOCUMENTS[key];
    expect(operationOf(document).name?.value).toBe(op.operation);
    expect(rootFieldsOf(document)).toEqual([op.rootField]);
    expect(validate(schema, document).map((e) => e.message)).toEqual([]);
  });

  it.each(['GET_CASSES', 'GET_EXAM_TYPES', 'GET_SESSIONS', 'GET_TERMS'])('%s may be sent without a variable', (key) => {
    expect(variablesOf(LIST_DOCUMENTS[key])[0]).not.toMatch(/!$/);
  });

  // The set-up session step and the account settings are served by the stand-in once their
  // screens land; until then only the documents it already serves are checked against it.
  const served = (document: DocumentNode) =>
    rootFieldsOf(document).every(
      (field) => schema.getMutationType()?.getFields()[field] || schema.getSubscriptionType()?.getFields()[field],
    );
  const documents = Object.entries({ ...coreMutations, ON_STORES_CHANGED });

  it.each(documents.filter(([, document]) => served(document)))('the stand-in server accepts %s', (_name, document) => {
    expect(validate(schema, document).map((e) => e.message)).toEqual([]);
  });

  it.each(Object.entries(coreMutations))('%s is one operation named after its root field', (_name, document) => {
    const operation = operationOf(document);
    const [root] = rootFieldsOf(document);
    expect(operation.name?.value.toLowerCase()).toBe(root.toLowerCase());
  });
});
