import { describe, expect, it } from 'vitest';
import {
  EMPTY_NEW_PARENT,
  canCreateLink,
  parentName,
  pendingHeading,
  pendingOf,
  rejectVariables,
  shownLink,
} from './parentLinks';

const parents = [{ id: 'p1', name: 'Grace Adebayo', email: 'grace@example.test' }];

describe('shownLink', () => {
  it.each([
    [
      'its own named parent',
      { id: 'p1', name: 'Own Name', email: 'own@example.test' },
      { id: 'p1', name: 'Own Name', email: 'own@example.test' },
      'Own Name',
    ],
    ['a nameless parent in the list', { id: 'p1', name: null }, parents[0], 'Grace Adebayo'],
    ['a nameless parent not in the list', { id: 'p9' }, null, 'Unknown parent'],
    ['no parent object', null, null, 'Unknown parent'],
  ])('shows %s', (_, parent, details, name) => {
    const shown = shownLink({ id: 'l1', status: 'PENDING', parent }, parents);
    expect(shown.parent).toBe(parent?.id ?? null);
    expect(shown.parentDetails).toEqual(details);
    expect(parentName(shown)).toBe(name);
  });
});

describe('pending requests', () => {
  it.each([
    [[], 'Pending requests'],
    [['ACTIVE', 'REJECTED'], 'Pending requests'],
    [['PENDING', 'ACTIVE', 'PENDING'], 'Pending requests (2)'],
  ])('%j heads "%s"', (statuses, heading) => {
    const pending = pendingOf(statuses.map((status, i) => ({ id: String(i), status })));
    expect(pending.every((link) => link.status === 'PENDING')).toBe(true);
    expect(pendingHeading(pending.length)).toBe(heading);
  });
});

describe('rejectVariables', () => {
  it.each([
    ['', { linkId: 'l1' }],
    ['   ', { linkId: 'l1' }],
    ['Not on file', { linkId: 'l1', reason: 'Not on file' }],
  ])('reason %j', (reason, variables) => {
    expect(rejectVariables('l1', reason)).toEqual(variables);
  });
});

describe('canCreateLink', () => {
  const fields = { name: 'Tolu', email: 'tolu@example.test', password: 'secret', phone: '' };
  const base = { studentId: 's1', mode: 'new' as const, parentId: '', fields, busy: false };
  it.each([
    ['a new account with every detail', {}, true],
    ['no student', { studentId: null }, false],
    ['an empty name', { fields: { ...fields, name: ' ' } }, false],
    ['an empty e-mail', { fields: { ...fields, email: '' } }, false],
    ['an empty password', { fields: { ...fields, password: '' } }, false],
    ['while creating', { busy: true }, false],
    ['an existing parent chosen', { mode: 'existing' as const, parentId: 'p1', fields: EMPTY_NEW_PARENT }, true],
    ['no existing parent chosen', { mode: 'existing' as const, fields: EMPTY_NEW_PARENT }, false],
  ])('%s: %s', (_, change, ok) => {
    expect(canCreateLink({ ...base, ...change })).toBe(ok);
  });
});
