// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { useAssessmentOverride } from './useAssessmentOverride';

afterEach(cleanup);

const refusal = (title: string) => ({
  errors: [{ message: 'Refused', extensions: { reason: 'ASSESSMENT_CHECKS', findings: [title] } }],
});

/** Sends five approvals through one shared override; the second and fourth are refused without a reason. */
function Batch({ onDone }: { onDone: (results: unknown[], sent: Array<[number, string | null]>) => void }) {
  const { sharedOverride, dialog } = useAssessmentOverride();
  useEffect(() => {
    const once = sharedOverride(5);
    const sent: Array<[number, string | null]> = [];
    void Promise.all(
      [0, 1, 2, 3, 4].map((i) =>
        once(async (reason) => {
          sent.push([i, reason]);
          return (i === 1 || i === 3) && !reason
            ? refusal(`Question ${i}: the answer is not one of its options`)
            : { data: { i } };
        }),
      ),
    ).then((results) => onDone(results, sent));
  }, [sharedOverride, onDone]);
  return dialog;
}

async function openBatch() {
  let outcome: { results: unknown[]; sent: Array<[number, string | null]> } | null = null;
  render(<Batch onDone={(results, sent) => (outcome = { results, sent })} />);
  await screen.findByRole('dialog', { name: 'Problems to check first' });
  return () => outcome;
}

describe('the override dialog of a batch', () => {
  it('opens once with the batch text, refuses short reasons, and sends the one reason with both refused items', async () => {
    const outcome = await openBatch();
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(screen.getByText(/^Some of the 5 items have problems\. The first is shown below\./)).toBeTruthy();
    expect(screen.getByText('Question 1: the answer is not one of its options')).toBeTruthy();
    const go = screen.getByRole('button', { name: 'Go ahead with this reason' }) as HTMLButtonElement;
    const box = screen.getByLabelText('Reason for going ahead');
    for (const text of ['abcd', '  abcd  ']) {
      fireEvent.change(box, { target: { value: text } });
      expect(go.disabled).toBe(true);
    }
    fireEvent.change(box, { target: { value: '  Checked on paper  ' } });
    await act(async () => go.click());
    await act(async () => undefined);
    expect(screen.queryByRole('dialog')).toBeNull();
    const { results, sent } = outcome()!;
    expect(results.every((r) => 'data' in (r as object))).toBe(true);
    expect(sent.filter(([, reason]) => reason)).toEqual([
      [1, 'Checked on paper'],
      [3, 'Checked on paper'],
    ]);
  });

  it('fails exactly the refused items on cancel', async () => {
    const outcome = await openBatch();
    await act(async () => screen.getByRole('button', { name: 'Cancel' }).click());
    await act(async () => undefined);
    const failed = outcome()!.results.flatMap((r, i) => ('errors' in (r as object) ? [i] : []));
    expect(failed).toEqual([1, 3]);
  });
});
