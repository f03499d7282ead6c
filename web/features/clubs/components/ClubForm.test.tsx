// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ClubForm } from './ClubForm';
import { DuesDialog } from './MembershipDialogs';

const teachers = [{ id: 't1', firstName: 'Grace', lastName: 'Obi' }];
const students = [{ id: 's1', firstName: 'Ada', lastName: 'Eze' }];

describe('the club form', () => {
  it('needs a name and refuses negative numbers', () => {
    render(
      <ClubForm
        club={null}
        categories={[]}
        teachers={teachers}
        students={students}
        onClose={() => {}}
        onSave={() => {}}
        saving={false}
      />,
    );
    const create = screen.getByRole('button', { name: 'Create Club' });
    expect(create).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByPlaceholderText('e.g. Debate Club'), { target: { value: 'Chess' } });
    expect(create).toHaveProperty('disabled', false);
    fireEvent.change(screen.getByPlaceholderText('Unlimited'), { target: { value: '-2' } });
    expect(create).toHaveProperty('disabled', true);
    expect(screen.getByRole('alert').textContent).toBe('Max members must be 0 or more.');
  });

  it('saves an edited club with its stored advisor when only the name changed', () => {
    const onSave = vi.fn();
    render(
      <ClubForm
        club={{ id: 'c1', name: 'Debate', patronId: 't1', duesAmount: 5000, duesFrequency: 'TERM' }}
        categories={[]}
        teachers={teachers}
        students={students}
        onClose={() => {}}
        onSave={onSave}
        saving={false}
      />,
    );
    fireEvent.change(screen.getByPlaceholderText('e.g. Debate Club'), { target: { value: 'Debate Society' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add officer' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save Changes' }));
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({ name: 'Debate Society', staffInCharge: 't1', duesAmount: 5000, leadershipTeam: [] }),
    );
  });
});

describe('the dues dialog', () => {
  it.each([
    ['0', true],
    ['', true],
    ['2000', false],
  ])('with the amount "%s" has Record Payment disabled: %s', (amount, disabled) => {
    render(
      <DuesDialog
        mode="pay"
        memberName="Ada Eze"
        defaultAmount={5000}
        busy={false}
        onSave={() => {}}
        onClose={() => {}}
      />,
    );
    fireEvent.change(screen.getByRole('spinbutton'), { target: { value: amount } });
    expect(screen.getByRole('button', { name: 'Record Payment' })).toHaveProperty('disabled', disabled);
  });
});
