import { describe, expect, it } from 'vitest';
import { RemovalRefused, refusalAsError } from './removal';

describe('refusalAsError', () => {
  it('throws with the message of an answer that is not a success', async () => {
    const run = () =>
      Promise.resolve({ data: { deleteSubject: { success: false, message: 'Still used by grades.' } } });
    await expect(refusalAsError(run, 'deleteSubject')).rejects.toThrow(new RemovalRefused('Still used by grades.'));
  });

  it.each([
    ['a success', { data: { deleteSubject: { success: true, message: 'ok' } } }],
    [
      'an error answer, left to the hook',
      { data: { deleteSubject: null }, errors: [{ message: 'Subject not found.' }] },
    ],
    ['no answer at all', { data: null }],
  ])('passes %s through', async (_case, result) => {
    await expect(refusalAsError(() => Promise.resolve(result), 'deleteSubject')).resolves.toBe(result);
  });

  it('falls back to a plain text when the refusal has no message', async () => {
    const run = () => Promise.resolve({ data: { deleteSubject: { success: false } } });
    await expect(refusalAsError(run, 'deleteSubject')).rejects.toThrow('Could not remove.');
  });
});
