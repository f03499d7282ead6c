// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { AssignDialog } from './AssignDialog';
import { AwardForm } from './AwardForm';

describe('the award form', () => {
  const fill = (placeholder: string, value: string) =>
    fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });

  it.each([
    ['title', 'e.g. Most Punctual Student'],
    ['description', 'What this award recognises'],
    ['category', 'e.g. Character Awards'],
  ])('cannot be saved with a blank %s', (_field, blank) => {
    render(
      <AwardForm award={null} categories={[]} subjects={[]} onClose={() => {}} onSave={() => {}} saving={false} />,
    );
    fill('e.g. Most Punctual Student', 'Best Attendance');
    fill('What this award recognises', 'Present every day');
    fill('e.g. Character Awards', 'Character Awards');
    fill(blank, '   ');
    expect(screen.getByRole('button', { name: 'Create Award' })).toHaveProperty('disabled', true);
  });

  it('sends trimmed texts, the one role and the criteria', () => {
    const onSave = vi.fn();
    render(
      <AwardForm
        award={null}
        categories={['Academic Awards']}
        subjects={[{ id: 'M', name: 'Mathematics' }]}
        onClose={() => {}}
        onSave={onSave}
        saving={false}
      />,
    );
    fill('e.g. Most Punctual Student', ' Best in Mathematics ');
    fill('What this award recognises', 'Top marks');
    fill('e.g. Character Awards', 'Academic Awards');
    fill('e.g. Punctuality, Attendance, Subject Average', '  ');
    fireEvent.change(screen.getByLabelText('Subject (for Best-in-Subject)'), { target: { value: 'M' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create Award' }));
    expect(onSave).toHaveBeenCalledWith({
      title: 'Best in Mathematics',
      description: 'Top marks',
      category: 'Academic Awards',
      applicableTo: ['STUDENT'],
      criteria: { basedOn: null, subject: 'M' },
      isActive: true,
      isCustom: true,
    });
  });
});

describe('the assign dialog', () => {
  function renderDialog(award: Record<string, unknown>) {
    const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
    const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
    render(
      <Provider store={store}>
        <AssignDialog
          award={{ id: 'A', title: 'Golden Star', applicableTo: ['STUDENT'], ...award }}
          school="S"
          onClose={() => {}}
          onAssign={() => {}}
          onCreatePoll={() => {}}
          busy={false}
        />
      </Provider>,
    );
  }

  it('offers only a vote and a manual pick for an award nothing measures, starting with the manual pick', () => {
    renderDialog({ criteria: '{not json' });
    expect(screen.getByText('No measurable criteria on this award — manual pick and polls available')).toBeTruthy();
    const modes = screen
      .getAllByRole('button', { pressed: false })
      .concat(screen.getAllByRole('button', { pressed: true }));
    expect(modes.map((b) => b.textContent).filter((t) => /pick|poll|nominees/i.test(t ?? ''))).toEqual([
      'Voting / pollOpen a vote session — winner is decided by ballots',
      'Manual pickSearch and assign directly',
    ]);
    expect(screen.getByRole('button', { name: /Manual pick/ }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByRole('button', { name: 'Select a nominee' })).toHaveProperty('disabled', true);
  });

  it('keeps a vote closed without two nominees and an opening time', () => {
    renderDialog({});
    fireEvent.click(screen.getByRole('button', { name: /Voting \/ poll/ }));
    expect(screen.getByText('Ballot (0 nominees)')).toBeTruthy();
    expect(screen.getByText('Search below to add nominees.')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Voting opens *'), { target: { value: '2030-01-10T08:00' } });
    expect(screen.getByRole('button', { name: 'Open Vote Session' })).toHaveProperty('disabled', true);
  });
});
