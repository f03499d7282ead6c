// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { AnnouncementForm } from './AnnouncementForm';
import { EventForm } from './EventForm';

// No database is open here: the forms' local reads fail quietly and offer nothing.
beforeEach(() => void vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function withStore(ui: React.ReactElement) {
  const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  return render(<Provider store={store}>{ui}</Provider>);
}

const labelled = (label: string) => screen.getByText(label).parentElement!.querySelector('input, select, textarea')!;

describe('the event form', () => {
  const renderForm = (initial: Record<string, unknown> | null = null) => {
    const dispatch = vi.fn();
    const onSave = vi.fn(async () => true);
    withStore(<EventForm initial={initial} onClose={() => {}} onSave={onSave} isSaving={false} dispatch={dispatch} />);
    const toasts = () =>
      dispatch.mock.calls.map(([action]) => (action as { payload: { message: string } }).payload.message);
    return { onSave, toasts };
  };

  it('says the first problem as a toast and saves nothing', () => {
    const { onSave, toasts } = renderForm();
    fireEvent.click(screen.getByRole('button', { name: 'Create Event' }));
    fireEvent.change(screen.getByPlaceholderText('Event title'), { target: { value: 'PTA meeting' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create Event' }));
    fireEvent.change(labelled('Start Date *'), { target: { value: '2026-03-05' } });
    fireEvent.change(labelled('End Date *'), { target: { value: '2026-03-04' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create Event' }));
    fireEvent.change(labelled('End Date *'), { target: { value: '2026-03-06' } });
    for (const name of ['Student', 'Teacher', 'Admin']) fireEvent.click(screen.getByRole('button', { name }));
    fireEvent.click(screen.getByRole('button', { name: 'Create Event' }));
    expect(toasts()).toEqual([
      'Title is required',
      'Start and end dates are required',
      'The end date is before the start date',
      'Choose at least one audience',
    ]);
    expect(onSave).not.toHaveBeenCalled();
  });

  it('moves the end date with a later start, and saves the defaults of a new event', () => {
    const { onSave } = renderForm({ startDate: '2026-03-05T00:00:00.000Z', endDate: '2026-03-06T00:00:00.000Z' });
    fireEvent.change(screen.getByPlaceholderText('Event title'), { target: { value: 'Sports day' } });
    fireEvent.change(labelled('Start Date *'), { target: { value: '2026-03-09' } });
    expect((labelled('End Date *') as HTMLInputElement).value).toBe('2026-03-09');
    fireEvent.click(screen.getByRole('button', { name: 'Create Event' }));
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({
        title: 'Sports day',
        category: 'ACADEMIC',
        type: 'OTHER',
        color: '#3b82f6',
        importance: 'NORMAL',
        startDate: '2026-03-09',
        endDate: '2026-03-09',
        audience: ['STUDENT', 'TEACHER', 'ADMIN'],
      }),
    );
  });

  it("keeps a pulled event's category that the form does not offer", () => {
    renderForm({
      id: 'e1',
      title: 'Mock exams',
      category: 'ASSESSMENT',
      type: 'EXAM',
      startDate: '2026-03-05T00:00:00.000Z',
    });
    const select = labelled('Category *') as HTMLSelectElement;
    expect(select.value).toBe('ASSESSMENT');
    expect([...select.options].map((o) => o.textContent)).toEqual([
      'Academic',
      'Extracurricular',
      'Administrative',
      'Other',
      'Assessment',
    ]);
    expect(screen.getByRole('button', { name: 'Save Changes' })).toBeTruthy();
  });
});

describe('the announcement form', () => {
  it('cannot be published with an empty message; a 201st title character is not taken', () => {
    const onSave = vi.fn(async () => {});
    withStore(<AnnouncementForm announcement={null} onSave={onSave} onCancel={() => {}} />);
    const title = screen.getByPlaceholderText('E.g., Mid-term Break Notice') as HTMLInputElement;
    expect(title.maxLength).toBe(200);
    const message = screen.getByPlaceholderText('Enter announcement content here...') as HTMLTextAreaElement;
    expect(message.required).toBe(true);
    fireEvent.change(message, { target: { value: '   ' } });
    fireEvent.submit(message.closest('form')!);
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.queryByText('Ask parents to confirm they have read it')).toBeNull();
  });

  it('edits without sending the confirmation unless it was touched', async () => {
    const onSave = vi.fn(async () => {});
    withStore(
      <AnnouncementForm
        announcement={{
          id: 'a1',
          title: 'Break',
          message: 'Closed',
          priority: 'high',
          expiresAt: '2026-04-01T00:00:00.000Z',
          isActive: null,
        }}
        ackAvailable
        ackInitial={{ requiresAcknowledgement: true }}
        onSave={onSave}
        onCancel={() => {}}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Update Announcement' }));
    await vi.waitFor(() => expect(onSave).toHaveBeenCalledTimes(1));
    expect(onSave).toHaveBeenLastCalledWith(
      { title: 'Break', message: 'Closed', priority: 'HIGH', expiresAt: '2026-04-01', isActive: true },
      null,
    );
    const ask = screen.getByLabelText('Ask parents to confirm they have read it');
    fireEvent.click(ask);
    fireEvent.click(ask);
    fireEvent.change(screen.getByPlaceholderText('2, 5'), { target: { value: '5, 2, 5, 40, 0, 1.5, 7, 9, 3' } });
    fireEvent.click(screen.getByRole('button', { name: 'Update Announcement' }));
    await vi.waitFor(() => expect(onSave).toHaveBeenCalledTimes(2));
    expect(onSave).toHaveBeenLastCalledWith(expect.anything(), {
      requiresAcknowledgement: true,
      acknowledgeBy: null,
      reminderDays: [5, 2, 7, 9],
    });
  });
});
