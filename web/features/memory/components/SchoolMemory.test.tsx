// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { memoryEntry } from '../testing/memoryEntry';
import { SchoolMemory } from './SchoolMemory';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const entry = (id: string, title: string, pinned = false) => memoryEntry({ id, title, pinned });

function open() {
  const server = createFakeServer({
    MyMemoryAccess: () => ({ myMemoryAccess: { isAdmin: false, isLead: false } }),
    MemoryEntries: () => ({ memoryEntries: [entry('a', 'Pinned one', true), entry('b', 'Plain one')] }),
    MemoryThreads: () => ({ memoryThreads: [] }),
    MemoryTags: () => ({ memoryTags: ['exams'] }),
  });
  render(renderTree(server, '/teacher/memory').wrap(<SchoolMemory />));
  const sent = () => server.calls.filter((c) => c.name === 'MemoryEntries').map((c) => c.variables.search);
  return { sent };
}

/** Lets the fake server's answers arrive, moving fake clocks on by `ms`. */
const pass = (ms = 0) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

describe('SchoolMemory', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it('lists pinned entries under "Read this first" and the rest under "Everything else"', async () => {
    open();
    await pass();
    const headings = screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent);
    expect(headings).toEqual(['Read this first', 'Everything else']);
    expect(screen.getAllByText(/one$/).map((e) => e.textContent)).toEqual(['Pinned one', 'Plain one']);
  });

  it('sends a typed search 300 ms after the last change, and a blank one as none at once', async () => {
    const { sent } = open();
    await pass();
    expect(sent()).toEqual([null]);
    const search = screen.getByRole('searchbox', { name: 'Search titles, text and tags' });
    fireEvent.change(search, { target: { value: 'reg' } });
    await pass(200);
    fireEvent.change(search, { target: { value: ' registers ' } });
    await pass(299);
    expect(sent()).toEqual([null]);
    await pass(1);
    expect(sent()).toEqual([null, 'registers']);
    fireEvent.change(search, { target: { value: '   ' } });
    await pass();
    expect(sent()).toEqual([null, 'registers', null]);
  });
});
