// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

const sections = vi.hoisted(() => [
  { id: 'b', section: 'B', classStatus: 'ACTIVE', class: { name: 'jss 1', classNum: 7 }, classTeacherId: 'me' },
  {
    id: 'a',
    section: 'A',
    classStatus: 'ACTIVE',
    class: { name: 'jss 1', classNum: 7 },
    classTeacher: { id: 'other', firstName: 'musa', lastName: 'ibrahim' },
  },
]);
vi.mock('@/core/data/useLoadFromDB', () => ({ useLoadFromDB: () => ({ items: sections }) }));

const { ClassTeacherEditor } = await import('./ClassTeacherEditor');

afterEach(cleanup);

describe('ClassTeacherEditor', () => {
  it('offline shows the current section with the reason the change is closed', () => {
    render(<ClassTeacherEditor teacherId="me" isOnline={false} onSave={vi.fn()} />);
    expect(screen.getByText('JSS 1 B Connect to the internet to change it.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Change' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('saves nothing when the current section is kept', async () => {
    const onSave = vi.fn();
    render(<ClassTeacherEditor teacherId="me" isOnline onSave={onSave} />);
    fireEvent.click(screen.getByRole('button', { name: 'Change' }));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Change' })).toBeTruthy();
  });

  it('names the section’s other teacher, warns, and saves the chosen section or none', async () => {
    const onSave = vi.fn().mockResolvedValue(true);
    render(<ClassTeacherEditor teacherId="me" isOnline onSave={onSave} />);
    fireEvent.click(screen.getByRole('button', { name: 'Change' }));
    const select = screen.getByRole('combobox');
    expect([...select.querySelectorAll('option')].map((o) => o.textContent)).toEqual([
      'No class',
      'JSS 1 A (now Musa Ibrahim)',
      'JSS 1 B',
    ]);
    fireEvent.change(select, { target: { value: 'a' } });
    expect(screen.getByText('Musa Ibrahim will no longer be the class teacher of JSS 1 A.')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(onSave).toHaveBeenLastCalledWith('a');

    fireEvent.click(screen.getByRole('button', { name: 'Change' }));
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(onSave).toHaveBeenLastCalledWith(null);
  });
});
