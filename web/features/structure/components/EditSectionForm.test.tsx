// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EditSectionForm } from './EditSectionForm';

afterEach(cleanup);

const CANDIDATES = [
  { id: 't1', name: 'Mrs Grace Adebayo', leads: 'JSS 1 A' },
  { id: 't2', name: 'Mr Musa Ibrahim', leads: null },
];

function renderForm(overrides: Partial<Parameters<typeof EditSectionForm>[0]> = {}) {
  const props = {
    section: { id: 's', section: 'b', classTeacherId: 't2' },
    candidates: CANDIDATES,
    busy: false,
    isOnline: true,
    onSave: vi.fn(),
    onCancel: vi.fn(),
    ...overrides,
  };
  render(<EditSectionForm {...props} />);
  return props;
}

describe('EditSectionForm', () => {
  it('names the section a candidate leads now, and saves the entry with the chosen teacher', () => {
    const { onSave } = renderForm();
    const options = Array.from(screen.getByLabelText('Class teacher').querySelectorAll('option')).map(
      (o) => o.textContent,
    );
    expect(options).toEqual(['No class teacher', 'Mrs Grace Adebayo (now JSS 1 A)', 'Mr Musa Ibrahim']);
    fireEvent.change(screen.getByLabelText('Section'), { target: { value: 'gold' } });
    expect(screen.getByText('GOL')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Class teacher'), { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onSave).toHaveBeenCalledWith('gold', null);
  });

  it.each<[string, { entry?: string; isOnline?: boolean; busy?: boolean }, string]>([
    ['a blank entry', { entry: '  ' }, 'Save'],
    ['offline', { isOnline: false }, 'Save'],
    ['busy', { busy: true }, 'Saving…'],
  ])('disables saving when %s', (_case, { entry, ...props }, label) => {
    renderForm(props);
    if (entry !== undefined) fireEvent.change(screen.getByLabelText('Section'), { target: { value: entry } });
    expect((screen.getByRole('button', { name: label }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('closes on Escape', () => {
    const { onCancel } = renderForm();
    fireEvent.keyDown(screen.getByLabelText('Section'), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalled();
  });
});
