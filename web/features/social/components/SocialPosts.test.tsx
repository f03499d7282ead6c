// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Route, Routes } from 'react-router-dom';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { setSchool } from '@/core/app/store/schoolSlice';
import type { SocialPost } from '../api/socialPosts';
import { SocialPosts } from './SocialPosts';

const post = (overrides: Partial<SocialPost> = {}): SocialPost => ({
  id: 'post-1',
  title: 'Cultural Day',
  description: 'Dress in your best.',
  type: 'CULTURAL',
  customTypeLabel: null,
  isPublic: false,
  isPublished: false,
  status: 'DRAFT',
  startDate: '2026-03-04T00:00:00.000Z',
  endDate: null,
  startTime: null,
  endTime: null,
  location: 'Hall',
  coverImage: null,
  reactionCount: 1,
  isBoosted: false,
  boostedAt: null,
  boostExpiresAt: null,
  updates: [],
  voteSessions: [],
  school: { id: 'school-1', name: 'Mirevald Demo College' },
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
  sportsMeet: null,
  ...overrides,
});

interface Deletion {
  success: boolean;
  message: string | null;
  id: string | null;
}
const deleted: Deletion = { success: true, message: 'Post deleted', id: 'post-1' };

function open(path: string, posts: SocialPost[], one: SocialPost | null = null, deletion = deleted) {
  const server = createFakeServer({
    GetSocialPosts: () => ({ socialPosts: { items: posts, total: posts.length, page: 1, limit: 50, hasMore: false } }),
    GetSocialPost: () => ({ socialPost: one }),
    CreateSocialPost: () => ({ createSocialPost: post({ id: 'post-2' }) }),
    PublishSocialPost: () => ({ publishSocialPost: post({ isPublished: true }) }),
    DeleteSocialPost: () => ({ deleteSocialPost: deletion }),
  });
  const tree = renderTree(server, path, (store) =>
    store.dispatch(setSchool({ id: 'school-1', name: 'Mirevald' } as never)),
  );
  render(
    tree.wrap(
      <Routes>
        <Route path="/admin/social" element={<SocialPosts />} />
        <Route path="/admin/social/:id" element={<SocialPosts />} />
      </Routes>,
    ),
  );
  return {
    sent: (name: string) => server.calls.filter((c) => c.name === name),
    toast: () => tree.store.getState().notification,
  };
}

describe('SocialPosts', () => {
  it('lists a draft with its type, day, place and reactions, and publishes and deletes it', async () => {
    const { sent, toast } = open('/admin/social', [post()]);
    const card = await screen.findByRole('article', { name: 'Cultural Day' });
    expect(card.textContent).toContain('Cultural4 Mar 2026⌖ Hall1 reaction');
    within(card).getByText('Draft');
    fireEvent.click(within(card).getByRole('button', { name: 'Publish' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Post published' }));
    fireEvent.click(within(card).getByRole('button', { name: 'Delete Cultural Day' }));
    screen.getByText('This action cannot be reversed.');
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Post deleted' }));
    expect(sent('DeleteSocialPost')[0].variables).toEqual({ id: 'post-1' });
  });

  it.each<[string, Deletion, string]>([
    [
      'with its reason',
      { success: false, message: 'Posts of a live meet stay.', id: null },
      'Posts of a live meet stay.',
    ],
    ['without a reason', { success: false, message: null, id: null }, 'Failed to delete post'],
  ])('reports a deletion the server answers as not done %s as a failure', async (_case, deletion, words) => {
    const { toast } = open('/admin/social', [post()], null, deletion);
    const card = await screen.findByRole('article', { name: 'Cultural Day' });
    fireEvent.click(within(card).getByRole('button', { name: 'Delete Cultural Day' }));
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'error', message: words }));
  });

  it('sends nothing while the title is blank, and creates a draft with the day at midnight UTC', async () => {
    const { sent, toast } = open('/admin/social', []);
    await screen.findByText('No social posts yet.');
    fireEvent.click(screen.getByRole('button', { name: '+ New Post' }));
    const dialog = screen.getByRole('dialog', { name: 'New Social Post' });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Description *' }), { target: { value: 'Finals' } });
    fireEvent.change(within(dialog).getByLabelText('Start Date *'), { target: { value: '2026-05-02' } });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Title *' }), { target: { value: '   ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Post' }));
    expect(sent('CreateSocialPost')).toHaveLength(0);
    expect(toast().notify).toBe(false);

    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Title *' }), { target: { value: ' Quiz Night ' } });
    fireEvent.change(within(dialog).getByRole('combobox', { name: 'Type *' }), { target: { value: 'OTHER' } });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Custom label' }), {
      target: { value: "Founders' Day" },
    });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Post' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Post created' }));
    expect(sent('CreateSocialPost')[0].variables.input).toEqual({
      school: 'school-1',
      type: 'OTHER',
      startDate: '2026-05-02T00:00:00.000Z',
      title: 'Quiz Night',
      description: 'Finals',
      customTypeLabel: "Founders' Day",
      isPublic: false,
      endDate: null,
      location: null,
      coverImage: null,
    });
    expect(screen.queryByRole('dialog', { name: 'New Social Post' })).toBeNull();
  });

  it('keeps "Post Update" disabled until a photo is chosen', async () => {
    open('/admin/social', [post()]);
    fireEvent.click(await screen.findByRole('button', { name: '+ Add Photo Update' }));
    const dialog = screen.getByRole('dialog', { name: 'Add Photo Update — Cultural Day' });
    expect(within(dialog).getByRole('button', { name: 'Post Update' })).toHaveProperty('disabled', true);
  });

  it.each([
    [
      "another school's public post",
      post({ school: { id: 'school-9', name: 'Hillcrest' }, sportsMeet: { id: 'meet-9' } }),
      false,
      false,
    ],
    ["the school's own post", post(), true, false],
    ["the school's meet post", post({ type: 'SPORTS_DAY', sportsMeet: { id: 'meet-1' } }), false, true],
  ])('opens %s by id with the right buttons', async (_case, one, canEdit, meetButton) => {
    open(`/admin/social/${one.id}`, [], one);
    const dialog = await screen.findByRole('dialog', { name: one.title });
    expect(!!within(dialog).queryByRole('button', { name: `Edit ${one.title}` })).toBe(canEdit);
    expect(!!within(dialog).queryByRole('button', { name: 'Open the sports meet' })).toBe(meetButton);
  });

  it('shows one day for an occasion ending the day it starts, and a poll without its disqualified votes', async () => {
    const one = post({
      endDate: '2026-03-04T00:00:00.000Z',
      voteSessions: [
        {
          id: 'vs-1',
          title: 'Best costume',
          status: 'PENDING',
          duration: null,
          nominees: [
            { id: 'a', nominee: { id: 'student-a', model: 'Student' }, voteCount: 4, isDisqualified: false },
            { id: 'b', nominee: { id: 'student-b', model: 'Student' }, voteCount: 7, isDisqualified: true },
          ],
        },
      ],
      updates: [
        {
          id: 'u1',
          media: 'https://example.org/a.png',
          caption: 'Dancers',
          postedAt: '2026-03-04T10:00:00.000Z',
          statusAtPost: 'LIVE',
        },
      ],
    });
    open('/admin/social/post-1', [], one);
    const dialog = await screen.findByRole('dialog', { name: 'Cultural Day' });
    within(dialog).getByText('4 Mar 2026');
    within(dialog).getByText('Best costume · PENDING · 4 votes');
    within(dialog).getByText('Dancers · 4 Mar 2026');
  });

  it('tells a post that did not come back', async () => {
    open('/admin/social/gone', [], null);
    await screen.findByText('Post not found');
    screen.getByText(/It may have been deleted or unpublished, or you may be offline\./);
  });
});
