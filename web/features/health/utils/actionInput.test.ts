import { describe, expect, it } from 'vitest';
import { changedActionInput } from './actionInput';

const action = { id: 'a1', dueAt: '2026-05-28T12:00:00.000Z' };

describe('what a change of an action sends', () => {
  it.each([
    ['the same day: no due date', '2026-05-28T12:00:00.000Z', undefined],
    ['another day: that day at noon UTC', '2026-06-02T12:00:00.000Z', '2026-06-02T12:00:00.000Z'],
  ])('%s', (_case, due, dueAt) => {
    const input = changedActionInput(action, { title: '  Call parents ', ownerId: 'p2', due });
    expect(input).toEqual({ id: 'a1', title: 'Call parents', ownerId: 'p2', ...(dueAt ? { dueAt } : {}) });
  });
});
