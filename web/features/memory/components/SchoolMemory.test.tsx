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

const entry = (id: string, title: string, pinned = false) =>
  memoryEntry({ id, title, pinned, collected: !pinned, author: { model: 'System', name: 'QEN' } });

function open() {
  const server = createFakeServer({
    MyMemoryAccess: () => ({ myMemoryAccess: { isAdmin: false, isLead: false } }),
    MemoryEntries: () => ({ memoryEntries: [entry('a', 'Pinned one', true), entry('b', 'Plain one')] }),
    MemoryThreads: () => ({ memoryThreads: [] }),
    MemoryTags: () => ({ memoryTags: ['exams'] }),
  });
  render(renderTree(server, '/teacher/memory').wrap(<SchoolMemory />));
  const asked = () => server.calls.filter((c) => c.name === 'MemoryEntries').map((c) => c.variables);
  const sent = () => asked().map((variables) => variables.search);
  return { sent, asked };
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
    // A collected entry says where it came from; a written one does not.
    expect(screen.getAllByText(/ · QEN/).map((e) => e.textContent)).toEqual([
      expect.stringMatching(/ · QEN$/),
      expect.stringMatching(/ · QEN · from the school's records$/),
    ]);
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

  it('reloads at once when the kind or tag changes while a search is typed', async () => {
    const { asked } = open();
    await pass();
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search titles, text and tags' }), {
      target: { value: 'registers' },
    });
    await pass(300);
    fireEvent.change(screen.getByRole('combobox', { name: /kind/i }), { target: { value: 'DECISION' } });
    await pass();
    expect(asked().at(-1)).toMatchObject({ search: 'registers', kind: 'DECISION', tag: null });
    fireEvent.change(screen.getByRole('combobox', { name: /tag/i }), { target: { value: 'exams' } });
    await pass();
    expect(asked().at(-1)).toMatchObject({ search: 'registers', kind: 'DECISION', tag: 'exams' });
  });
});
