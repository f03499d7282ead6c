// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';

vi.mock('@/features/structure', () => ({
  SessionTermFilter: ({ onChange }: { onChange: (choice: { sessionId: string; termId: string }) => void }) => (
    <button type="button" onClick={() => onChange({ sessionId: 's1', termId: 't1' })}>
      Pick the term
    </button>
  ),
  useSessionTermOptions: () => ({ currentSessionId: 's1', termIdsOf: () => [] }),
}));
const { GenerateReportsDialog } = await import('./GenerateReportsDialog');

afterEach(cleanup);

function open(handlers: Parameters<typeof createFakeServer>[0] = {}) {
  const server = createFakeServer(handlers);
  const { store, wrap } = renderTree(server);
  const onClose = vi.fn();
  const onGenerated = vi.fn();
  render(
    wrap(
      <GenerateReportsDialog
        kind="terminal"
        classChoices={[{ value: 'cs1', label: 'JSS 1 Section A' }]}
        onClose={onClose}
        onGenerated={onGenerated}
      />,
    ),
  );
  return { server, store, onClose, onGenerated };
}

describe('the report generation dialog', () => {
  it.each([
    ['its close button', () => fireEvent.click(screen.getByRole('button', { name: 'Close' }))],
    ['a click outside it', () => fireEvent.mouseDown(screen.getByRole('dialog').parentElement!)],
  ])('closes on %s', (_, close) => {
    const { onClose } = open();
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('generates one student’s report with the trimmed id and the regenerate choice, then closes', async () => {
    const { server, store, onClose, onGenerated } = open({
      AutoGenerateStudentTerminalReport: () => ({ autoGenerateStudentTerminalReport: { id: 'r1' } }),
    });
    fireEvent.click(screen.getByRole('tab', { name: 'Single student' }));
    fireEvent.click(screen.getByRole('button', { name: 'Pick the term' }));
    fireEvent.change(screen.getByRole('combobox', { name: 'Class *' }), { target: { value: 'cs1' } });
    const generate = screen.getByRole('button', { name: 'Generate' });
    expect(generate).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByRole('textbox', { name: 'Student ID' }), { target: { value: '  st-9 ' } });
    fireEvent.click(screen.getByLabelText(/Regenerate even if a report already exists/));
    fireEvent.change(screen.getByLabelText('Start date (optional)'), { target: { value: '2026-01-12' } });
    fireEvent.click(generate);
    await act(async () => undefined);
    expect(server.calls[0].variables).toEqual({
      input: {
        classSectionId: 'cs1',
        termId: 't1',
        startDate: '2026-01-12T12:00:00.000Z',
        studentId: 'st-9',
        force: true,
      },
    });
    expect(store.getState().notification.message).toBe('Terminal report generated');
    expect(onGenerated).toHaveBeenCalled();
    expect(onClose).toHaveBeenCalled();
  });
});
