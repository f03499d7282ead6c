// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { memoryEntry } from '../testing/memoryEntry';
import { MemoryEntryWindow } from './MemoryEntryWindow';

afterEach(cleanup);

const ALL_BUTTONS = ['Every time this happened', 'Change', 'Pin: read this first', 'Keep to admin and leads', 'Remove'];

function open(entry: ReturnType<typeof memoryEntry>, isLead: boolean, onOpenThread?: (key: string) => void) {
  const server = createFakeServer({
    PinMemoryEntry: ({ pinned }) => ({ pinMemoryEntry: { ...entry, pinned } }),
  });
  const onChanged = vi.fn();
  render(
    renderTree(server, '/admin/memory').wrap(
      <MemoryEntryWindow
        entry={entry}
        isLead={isLead}
        onClose={() => undefined}
        onChanged={onChanged}
        onOpenThread={onOpenThread}
      />,
    ),
  );
  return { onChanged };
}

const shownButtons = () =>
  screen
    .getAllByRole('button')
    .map((b) => b.textContent)
    .filter((name) => ALL_BUTTONS.includes(name ?? ''));

describe('MemoryEntryWindow', () => {
  it.each([
    ['a reader', { canEdit: false }, false, true, []],
    ['the author', { canEdit: true }, false, true, ['Change', 'Remove']],
    ['a lead', { canEdit: false }, true, true, ['Pin: read this first', 'Keep to admin and leads']],
    ['a reader of a threaded entry', { threadKey: 'late' }, false, true, ['Every time this happened']],
    ['a caller that cannot open threads', { threadKey: 'late' }, false, false, []],
  ])('offers %s what they may do', (_, overrides, isLead, canOpenThreads, buttons) => {
    open(memoryEntry(overrides), isLead, canOpenThreads ? () => undefined : undefined);
    expect(shownButtons()).toEqual(buttons);
  });

  it('lists earlier versions newest first, naming who changed them', () => {
    open(
      memoryEntry({
        history: [
          { at: '2025-01-02T09:00:00Z', byName: 'Grace Okafor', title: 'First title', body: '<p>first</p>' },
          { at: '2025-01-03T09:00:00Z', byName: null, title: 'Second title', body: '' },
        ],
      }),
      false,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Show earlier versions (2)' }));
    const headings = screen.getAllByRole('heading', { level: 4 }).map((h) => h.textContent);
    expect(headings).toEqual([
      expect.stringMatching(/^Before a change on 3 Jan 2025/),
      expect.stringMatching(/^Before Grace Okafor's change on 2 Jan 2025/),
    ]);
    expect(screen.getByRole('button', { name: 'Hide earlier versions (2)' })).toBeTruthy();
  });

  it('reports a pin with the entry the server returned', async () => {
    const { onChanged } = open(memoryEntry(), true);
    fireEvent.click(screen.getByRole('button', { name: 'Pin: read this first' }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(onChanged).toHaveBeenCalledWith(expect.objectContaining({ id: 'e1', pinned: true }));
    expect(screen.getByRole('button', { name: 'Unpin' })).toBeTruthy();
  });
});
