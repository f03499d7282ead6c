// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NewExamTypeDialog } from './NewExamTypeDialog';

afterEach(cleanup);

const LISTED = [{ type: 'Paper 1' }, { type: 'Science' }];

function open() {
  const onCreate = vi.fn();
  render(<NewExamTypeDialog onClose={() => undefined} onCreate={onCreate} isCreating={false} existingTypes={LISTED} />);
  const type = (value: string) =>
    fireEvent.change(screen.getByPlaceholderText('e.g. Paper 1, Science, Arts'), { target: { value } });
  const field = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
  const create = () => screen.getByRole('button', { name: 'Create Type' }) as HTMLButtonElement;
  return { onCreate, type, field, create };
}

describe('NewExamTypeDialog', () => {
  it.each([['paper 1'], ['  SCIENCE  '], ['Paper 1']])('marks %j as taken and will not create it', (name) => {
    const { type, create } = open();
    type(name);
    expect(screen.getByText('Type name already exists.')).toBeTruthy();
    expect(create().disabled).toBe(true);
  });

  it('will not create with a date and a start but no end, and says why', () => {
    const { type, field, create } = open();
    type('Paper 2');
    field('Exam Date (optional)', '2027-01-10');
    field('Start Time', '09:00');
    expect(
      screen.getByText(
        'Provide an exam date, start time, and end time together — or leave all three blank to schedule later.',
      ),
    ).toBeTruthy();
    expect(screen.getByLabelText('End Time').getAttribute('aria-invalid')).toBe('true');
    expect(create().disabled).toBe(true);
    field('End Time', '10:30');
    expect(create().disabled).toBe(false);
  });

  it('passes the trimmed name, the minutes as typed and an empty schedule as nulls', () => {
    const { onCreate, type, field, create } = open();
    type('  Paper 2 ');
    field('Time Allowed (min)', '90');
    fireEvent.click(create());
    expect(onCreate).toHaveBeenCalledWith(
      expect.objectContaining({ type: 'Paper 2', timeAllowed: 90, examDate: null, startTime: null, endTime: null }),
    );
  });
});
