import { expect, it } from 'vitest';
import { mergeServerRecord } from './mergeServerRecord';

it('keeps local-only fields, merges nested objects and lets server lists replace stored ones whole', () => {
  const stored = {
    id: 't1',
    firstName: 'Old',
    draftNote: 'only on this computer',
    address: { city: 'Ikeja', street: '1 Old Road', gate: 'blue' },
    permissions: ['a', 'b', 'c'],
  };
  const server = { id: 't1', firstName: 'Grace', address: { street: '12 Allen Avenue' }, permissions: ['x'] };
  const before = structuredClone(stored);

  expect(mergeServerRecord(stored, server)).toEqual({
    id: 't1',
    firstName: 'Grace',
    draftNote: 'only on this computer',
    address: { city: 'Ikeja', street: '12 Allen Avenue', gate: 'blue' },
    permissions: ['x'],
  });
  expect(stored).toEqual(before);
});
