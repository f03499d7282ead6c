// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Assignment } from '../types';
import { AssignmentGradesModal } from './AssignmentListDialogs';

const assignment = {
  id: 'a1',
  title: 'Work 001',
  totalPoints: 20,
  gradeEntries: [{ studentId: 'ben', score: 9, feedback: 'Fair' }],
} as unknown as Assignment;
const ada = { id: 'ada', firstName: 'Ada', lastName: 'Obi' };
const ben = { id: 'ben', firstName: 'Ben', lastName: 'Obi' };

describe('the grades dialog', () => {
  it('keeps scores typed for students whose names came in after it opened, each as theirs', () => {
    const onSave = vi.fn();
    const props = { assignment, isSaving: false, onSave, onClose: () => {} };
    const view = render(<AssignmentGradesModal {...props} students={[]} />);
    view.rerender(<AssignmentGradesModal {...props} students={[ada, ben]} />);
    const score = (name: string) => screen.getByLabelText(`Score of ${name} Obi`) as HTMLInputElement;
    expect(score('Ben').value).toBe('9');

    fireEvent.change(score('Ada'), { target: { value: '25' } });
    expect(score('Ada').value).toBe('25');
    fireEvent.click(screen.getByRole('button', { name: 'Save Grades' }));
    expect(screen.getByRole('alert').textContent).toBe('Each score must be from 0 to 20.');

    // A student listed ahead of Ada later keeps Ada's score on Ada.
    const cy = { id: 'cy', firstName: 'Cy', lastName: 'Obi' };
    view.rerender(<AssignmentGradesModal {...props} students={[cy, ada, ben]} />);
    fireEvent.change(score('Ada'), { target: { value: '18' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Grades' }));
    expect(onSave).toHaveBeenCalledTimes(1);
    const entries = onSave.mock.calls[0][0] as Array<{ studentId: string; score: number }>;
    expect(entries.map(({ studentId, score }) => [studentId, score])).toEqual([
      ['ada', 18],
      ['ben', 9],
    ]);
  });
});
