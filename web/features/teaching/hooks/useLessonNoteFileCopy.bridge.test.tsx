// The kept copy of a note's file over the real SQL bridge, with the server and the download centre
// stood in for: what opens offline, what a changed URL or a broken seal does, and late answers.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import type { ReactNode } from 'react';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { TEACHER_ENCRYPTED_STORES } from '@/core/data/encryptedStores';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { rawConnection } from '@/core/data/testing/rawConnection';

const server = vi.hoisted(() => ({ fetch: vi.fn(), save: vi.fn() }));
vi.mock('../api/lessonNoteFile', () => ({ fetchLessonNoteFile: server.fetch }));
vi.mock('../utils/saveLessonNoteFile', () => ({ saveLessonNoteFileBlob: server.save }));

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { ApolloClient, ApolloProvider, InMemoryCache } = await import('@apollo/client');
const { COPY_NOT_FETCHED, useLessonNoteFileCopy } = await import('./useLessonNoteFileCopy');

const bridge = useBridgeDatabase();
// A teacher's database, where the kept copies are sealed under the record key.
beforeAll(async () => {
  await DB.init({ dbName: bridge.freshName('teacher'), encryptedStores: TEACHER_ENCRYPTED_STORES });
  DB.setPassword('correct horse');
  await DB.deriveKey(randomServerId());
  DB.confirmUnlocked();
});
afterAll(() => DB.close());

const client = new ApolloClient({ cache: new InMemoryCache() });
const wrapper = ({ children }: { children: ReactNode }) => <ApolloProvider client={client}>{children}</ApolloProvider>;
const FILE = { base64: 'JVBERi0xLjQ=', filename: 'Week 1.pdf', mimeType: 'application/pdf' };
const OFFLINE = () => Promise.reject(new Error('Failed to fetch'));

let seq = 0;
function renderCopy(url: string, id = `note-${++seq}`) {
  const view = renderHook(({ noteId, link }) => useLessonNoteFileCopy(noteId, link), {
    wrapper,
    initialProps: { noteId: id, link: url },
  });
  return { ...view, id };
}

beforeEach(() => {
  server.fetch.mockReset();
  server.save.mockReset();
});

describe('a kept copy of a note’s file', () => {
  it('opens offline from this computer, and no longer counts once the attachment’s URL changes', async () => {
    server.fetch.mockResolvedValueOnce(FILE);
    const { result, rerender, id } = renderCopy('https://s/uploads/lesson-notes/a.pdf');
    await act(() => result.current.setKeep(true));
    expect(result.current.hasCopy).toBe(true);
    expect((await DB.get('lesson_note_files', id))?.size).toBe(FILE.base64.length);

    server.fetch.mockImplementation(OFFLINE);
    await act(() => result.current.open());
    expect(server.save).toHaveBeenCalledWith({
      base64: FILE.base64,
      filename: 'Week 1.pdf',
      mimeType: 'application/pdf',
    });
    expect(result.current.error).toBeNull();

    rerender({ noteId: id, link: 'https://s/uploads/lesson-notes/b.pdf' });
    await waitFor(() => expect(result.current.hasCopy).toBe(false));
    await act(() => result.current.open());
    expect(server.save).toHaveBeenCalledTimes(1);
    expect(result.current.error).toBe(COPY_NOT_FETCHED);
  });

  it('ignores a copy that no longer decrypts and asks the server', async () => {
    server.fetch.mockResolvedValue(FILE);
    const { result, unmount, id } = renderCopy('https://s/uploads/lesson-notes/c.pdf');
    await act(() => result.current.setKeep(true));
    unmount();
    await rawConnection(DB).execute('UPDATE lesson_note_files SET enc_payload = ? WHERE id = ?', ['not a seal', id]);

    const again = renderCopy('https://s/uploads/lesson-notes/c.pdf', id);
    await act(() => again.result.current.open());
    expect(again.result.current.hasCopy).toBe(false);
    expect(server.fetch).toHaveBeenCalledTimes(2);
    expect(server.save).toHaveBeenCalledWith(FILE);
  });

  it('removes the copy outright when the box is cleared, queuing nothing', async () => {
    server.fetch.mockResolvedValue(FILE);
    const { result, id } = renderCopy('https://s/uploads/lesson-notes/d.pdf');
    await act(() => result.current.setKeep(true));
    await act(() => result.current.setKeep(false));
    expect(result.current.hasCopy).toBe(false);
    expect(await DB.get('lesson_note_files', id)).toBeNull();
    expect((await DB.getSyncQueue('waiting')).some((change) => change.recordId === id)).toBe(false);
  });

  it('drops the answer of a check asked for an older note', async () => {
    server.fetch.mockResolvedValue(FILE);
    const kept = renderCopy('https://s/uploads/lesson-notes/e.pdf');
    await act(() => kept.result.current.setKeep(true));
    kept.unmount();

    const { result, rerender } = renderCopy('https://s/uploads/lesson-notes/e.pdf', kept.id);
    // The other note has no copy; its answer comes last and must win whatever the order of reads.
    rerender({ noteId: 'note-without-copy', link: 'https://s/uploads/lesson-notes/e.pdf' });
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 200));
    });
    expect(result.current.hasCopy).toBe(false);
  });
});
