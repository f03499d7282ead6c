// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { ItemMemoryPanel } from './ItemMemoryPanel';
import { SaveToMemoryButton } from './SaveToMemoryButton';
import { memoryEntry } from '../testing/memoryEntry';

const entry = (n: number) =>
  memoryEntry({
    id: `e${n}`,
    kind: 'INCIDENT',
    kindLabel: 'Incident',
    title: `Generator failed ${n}`,
    result: n === 1 ? 'Bought a second one' : null,
  });

beforeEach(() => {
  // No probe reaches anything: the browser's own flag decides.
  vi.stubGlobal('fetch', () => Promise.reject(new Error('no network')));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function open(online: boolean) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online);
  const server = createFakeServer({
    MyMemoryAccess: () => ({ myMemoryAccess: { isAdmin: false, isLead: false } }),
    MemoryForItem: () => ({
      memoryForItem: {
        key: null,
        title: 'Generator',
        note: '6 entries about this.',
        entries: [1, 2, 3, 4, 5, 6].map(entry),
      },
    }),
  });
  const view = render(
    renderTree(server, '/admin').wrap(
      <>
        <SaveToMemoryButton about={{ model: 'OpsItem', id: 'ops-1', label: 'Generator' }} />
        <ItemMemoryPanel model="OpsItem" id="ops-1" />
      </>,
    ),
  );
  return { server, view };
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe('the save button and the item panel', () => {
  it('render nothing offline and ask the server nothing', async () => {
    const { server, view } = open(false);
    await settle();
    expect(view.container.innerHTML).toBe('');
    expect(server.calls).toEqual([]);
  });

  it('online, offer the save and show the first five entries about the record', async () => {
    open(true);
    await settle();
    expect(screen.getByRole('button', { name: 'Save to School Memory' })).toBeTruthy();
    expect(screen.getByText('This has happened before')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: /Generator failed/ })).toHaveLength(5);
    expect(screen.getByText('Bought a second one')).toBeTruthy();
  });
});
