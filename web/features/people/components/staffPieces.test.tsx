// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PERSON_TITLES } from '@/core/format/personName';
import { StaffPermissionsEditor } from './StaffPermissionsEditor';
import { StaffTitleInput } from './StaffTitleInput';

afterEach(cleanup);

describe('StaffTitleInput', () => {
  function Harness() {
    const [title, setTitle] = useState('');
    return (
      <>
        <StaffTitleInput value={title} onChange={setTitle} />
        <output>{title}</output>
      </>
    );
  }

  it('is capped at 20 characters, offers the usual titles and takes any text', () => {
    const { container } = render(<Harness />);
    const input = screen.getByRole('combobox', { name: 'Mr, Mrs, Miss, Dr…' });
    expect(input.getAttribute('maxlength')).toBe('20');
    const options = [...container.querySelectorAll('datalist#staff-title-options option')].map((o) =>
      o.getAttribute('value'),
    );
    expect(options).toEqual([...PERSON_TITLES]);
    expect(options).toHaveLength(13);
    fireEvent.change(input, { target: { value: 'Imam' } });
    expect(screen.getByRole('status').textContent).toBe('Imam');
  });
});

describe('StaffPermissionsEditor', () => {
  const checkbox = (name: string) => screen.getByRole('checkbox', { name }) as HTMLInputElement;

  it('shows "No permissions granted" for a member without keys', () => {
    render(<StaffPermissionsEditor permissions={null} onSave={vi.fn()} />);
    expect(screen.getByText('No permissions granted')).toBeTruthy();
  });

  it('ticks a lower-case key as its upper-case option and lets a retired key be saved away', async () => {
    const onSave = vi.fn().mockResolvedValue(true);
    render(<StaffPermissionsEditor permissions={['manage_library', 'OLD_KEY']} onSave={onSave} />);
    expect(screen.getByText('Manage_library')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    expect(checkbox('Manage_library').checked).toBe(true);
    const boxes = screen.getAllByRole('checkbox').map((b) => b.parentElement!.textContent!.trim());
    expect(boxes.at(-1)).toBe('Old_key');
    fireEvent.click(checkbox('Old_key'));
    fireEvent.click(checkbox('Edit_results'));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(onSave).toHaveBeenCalledWith(['MANAGE_LIBRARY', 'EDIT_RESULTS']);
    expect(screen.queryByRole('checkbox')).toBeNull();
  });

  it('stays in edit mode with the selection when the save fails', async () => {
    const onSave = vi.fn().mockResolvedValue(false);
    render(<StaffPermissionsEditor permissions={[]} onSave={onSave} />);
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    fireEvent.click(checkbox('Manage_exams'));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(checkbox('Manage_exams').checked).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByText('No permissions granted')).toBeTruthy();
  });
});
