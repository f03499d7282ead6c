// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { GradeCorrectionDialog } from './GradeCorrectionDialog';

const named = (id: string, name: string) => ({ id, name });
const SCORES: Record<string, unknown[]> = {
  ada: [
    {
      id: 'g1',
      percentage: 40,
      subject: named('s1', 'Mathematics'),
      cass: named('c1', 'First CA'),
      term: named('t1', 'First Term'),
      question: null,
    },
    {
      id: 'g2',
      percentage: 70,
      subject: named('s1', 'Mathematics'),
      cass: null,
      term: named('t1', 'First Term'),
      question: { id: 'q1' },
    },
    { id: 'g3', percentage: null, subject: named('s2', 'English'), cass: null, term: null, question: null },
  ],
  ben: [{ id: 'g4', percentage: 65, subject: named('s2', 'English'), cass: null, term: null, question: null }],
};

function open() {
  const server = createFakeServer({
    SchoolPeople: ({ search }) => ({
      schoolPeople: [
        { id: String(search).startsWith('Ad') ? 'ada' : 'ben', kind: 'STUDENT', name: `${search} Pupil`, detail: null },
      ],
    }),
    StudentScoresForCorrection: ({ input }) => ({ grades: { items: SCORES[(input as { student: string }).student] } }),
    CorrectGrade: ({ id, percentage }) => ({ correctGrade: { id, percentage } }),
  });
  const onDone = vi.fn();
  render(renderTree(server, '/admin').wrap(<GradeCorrectionDialog onClose={() => undefined} onDone={onDone} />));
  return { server, onDone };
}

async function pickStudent(name: string) {
  fireEvent.change(screen.getByRole('textbox', { name: /^Student/ }), { target: { value: name } });
  fireEvent.click(await screen.findByRole('button', { name: new RegExp(`${name} Pupil`) }));
}

const save = () => screen.getByRole('button', { name: 'Save correction' });
const scoreSelect = () => screen.getByRole('combobox', { name: 'Score to correct' });

describe('the score correction window', () => {
  it('offers only hand-entered scores, with "none" for a score without a value', async () => {
    open();
    await pickStudent('Ada');
    await screen.findByRole('combobox', { name: 'Score to correct' });
    const options = Array.from((scoreSelect() as HTMLSelectElement).options).map((o) => o.textContent);
    expect(options).toEqual(['Choose a score', 'Mathematics · First CA · First Term: 40', 'English · Score: none']);
  });

  it('keeps saving disabled for the current value or a reason of four characters, then saves', async () => {
    const { server, onDone } = open();
    await pickStudent('Ada');
    fireEvent.change(await screen.findByRole('combobox', { name: 'Score to correct' }), { target: { value: 'g1' } });
    screen.getByText('Now 40.');
    const score = screen.getByRole('spinbutton', { name: /^Correct score/ });
    const reason = screen.getByRole('textbox', { name: /^Why is it being changed/ });
    for (const [value, why, enabled] of [
      ['40', 'Re-marked the script', false],
      ['55', ' abcd ', false],
      ['101', 'Re-marked the script', false],
      ['', 'Re-marked the script', false],
      ['55', 'Re-marked the script', true],
    ] as const) {
      fireEvent.change(score, { target: { value } });
      fireEvent.change(reason, { target: { value: why } });
      expect((save() as HTMLButtonElement).disabled, `${value} / ${why}`).toBe(!enabled);
    }
    fireEvent.click(save());
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(server.calls.find((c) => c.name === 'CorrectGrade')?.variables).toEqual({
      id: 'g1',
      percentage: 55,
      reason: 'Re-marked the script',
    });
  });

  it('another student clears the chosen score but keeps the reason', async () => {
    open();
    await pickStudent('Ada');
    fireEvent.change(await screen.findByRole('combobox', { name: 'Score to correct' }), { target: { value: 'g1' } });
    fireEvent.change(screen.getByRole('textbox', { name: /^Why is it being changed/ }), {
      target: { value: 'Wrong column entered' },
    });
    fireEvent.click(screen.getByText('Change'));
    await pickStudent('Ben');
    await waitFor(() => expect((scoreSelect() as HTMLSelectElement).value).toBe(''));
    expect(screen.queryByRole('textbox', { name: /^Why is it being changed/ })).toBeNull();
    fireEvent.change(scoreSelect(), { target: { value: 'g4' } });
    expect((screen.getByRole('textbox', { name: /^Why is it being changed/ }) as HTMLTextAreaElement).value).toBe(
      'Wrong column entered',
    );
  });
});
