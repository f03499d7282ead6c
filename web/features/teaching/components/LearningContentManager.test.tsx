// @vitest-environment jsdom
import { ApolloProvider } from '@apollo/client';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it } from 'vitest';
import { createFakeServer } from '@/core/app/testing/fakeServer';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { MAX_MODULE_ITEMS, type LearningContent, type ModuleItem } from '../utils/learningContent';
import { LearningContentManager } from './LearningContentManager';
import { ModuleItemsPicker } from './ModuleItemsPicker';

const content = (over: Partial<LearningContent>): LearningContent & { __typename: string } => ({
  __typename: 'LearningContent',
  id: 'c1',
  type: 'FACT',
  title: 'Tides',
  author: null,
  category: 'science',
  body: null,
  mediaUrl: null,
  bookAssetUrl: null,
  duration: null,
  pages: null,
  ageRangeMin: null,
  ageRangeMax: null,
  classLevels: null,
  readingLevel: null,
  tags: [],
  isPublished: false,
  viewCount: 1,
  likeCount: 1,
  averageRating: null,
  createdAt: null,
  authorName: 'Musa Ibrahim',
  isMine: false,
  gradeFrom: null,
  gradeTo: null,
  itemCount: 0,
  items: [],
  reviewStatus: 'PENDING',
  reviewNote: null,
  submittedAt: null,
  ...over,
});

function renderWith(handlers: Parameters<typeof createFakeServer>[0], ui: JSX.Element) {
  const server = createFakeServer(handlers);
  const { store, toasts } = storeWithToasts();
  render(
    <ApolloProvider client={server.client}>
      <Provider store={store}>{ui}</Provider>
    </ApolloProvider>,
  );
  return { server, toasts };
}

describe('sending content back', () => {
  it('keeps the dialog and the note when the server refuses, and closes it once it went through', async () => {
    let refuse = true;
    const { server, toasts } = renderWith(
      {
        MyLearningContent: () => ({
          myLearningContent: { items: [content({})], nextCursor: null, hasMore: false },
        }),
        LearningSubjects: () => ({ learningSubjects: [{ key: 'science', label: 'Science' }] }),
        RejectLearningContent: ({ id, note }) => {
          if (refuse) throw new Error('The server is busy.');
          return { rejectLearningContent: { id, reviewStatus: 'REJECTED', reviewNote: note } };
        },
      },
      <LearningContentManager />,
    );
    const card = await screen.findByRole('article', { name: 'Tides' });
    expect(within(card).getByText(/1 view · 1 like/)).toBeTruthy();
    fireEvent.click(within(card).getByRole('button', { name: 'Send back' }));
    const dialog = screen.getByRole('dialog', { name: 'Send back “Tides”' });
    const send = within(dialog).getByRole('button', { name: 'Send back' }) as HTMLButtonElement;
    expect(send.disabled).toBe(true);
    fireEvent.change(within(dialog).getByRole('textbox'), { target: { value: '  Add a picture. ' } });
    fireEvent.click(send);
    await waitFor(() => expect(toasts).toContain('error: The server is busy.'));
    expect((within(dialog).getByRole('textbox') as HTMLTextAreaElement).value).toBe('  Add a picture. ');

    refuse = false;
    fireEvent.click(within(dialog).getByRole('button', { name: 'Send back' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(toasts).toContain('success: Sent back to the author.');
    expect(server.calls.filter((c) => c.name === 'RejectLearningContent').at(-1)?.variables).toEqual({
      id: 'c1',
      note: 'Add a picture.',
    });
  });
});

describe('the module picker', () => {
  const item = (id: string): ModuleItem => ({ id, type: 'FACT', title: `Piece ${id}`, isPublished: true });
  const answer = (ids: string[]) => () => ({ myLearningContent: { items: ids.map(item) } });

  it('disables "Add" once the module holds the most items', async () => {
    const full = Array.from({ length: MAX_MODULE_ITEMS }, (_, i) => item(`in${i}`));
    renderWith({ LearningModuleItemOptions: answer(['x']) }, <ModuleItemsPicker items={full} onChange={() => {}} />);
    const add = (await screen.findByRole('button', { name: 'Add Piece x' })) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
  });

  it('offers neither the module nor its items, and says so when nothing is left', async () => {
    const chosen = [item('a')];
    renderWith(
      { LearningModuleItemOptions: answer(['m', 'a', 'b']) },
      <ModuleItemsPicker items={chosen} excludeId="m" onChange={() => {}} />,
    );
    const options = await screen.findByRole('list', { name: 'Items to add' });
    expect(
      within(options)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual([expect.stringContaining('Piece b')]);
  });

  it.each([
    ['', 'No more items to add.'],
    ['zebra', 'Nothing matches.'],
  ])('with the search %j and no options: %s', async (search, text) => {
    const { server } = renderWith(
      { LearningModuleItemOptions: answer(['a']) },
      <ModuleItemsPicker items={[item('a')]} onChange={() => {}} />,
    );
    fireEvent.change(screen.getByRole('textbox', { name: 'Search books, videos, pictures, facts…' }), {
      target: { value: search },
    });
    await screen.findByText(text);
    if (search) expect(server.calls.at(-1)?.variables).toEqual({ search });
  });
});
