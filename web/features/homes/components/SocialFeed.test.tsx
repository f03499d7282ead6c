// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
import { Route, Routes, useLocation } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { SocialFeed } from './SocialFeed';

function Where() {
  return <p data-testid="where">{useLocation().pathname}</p>;
}

function show(answer: () => unknown) {
  const server = createFakeServer({ GetSocialPostFeed: answer });
  render(
    renderTree(server, '/admin').wrap(
      <Routes>
        <Route
          path="/admin/*"
          element={
            <>
              <SocialFeed schoolId="school" />
              <Where />
            </>
          }
        />
      </Routes>,
    ),
  );
  return server;
}

const post = (id: string, isBoosted: boolean) => ({
  kind: 'POST',
  tier: null,
  event: null,
  post: { id, title: `Post ${id}`, coverImage: null, isBoosted, school: { id: 's2', name: 'Green Hills' } },
});

describe('SocialFeed', () => {
  it('shows events and posts in the order received and opens them', async () => {
    const server = show(() => ({
      socialPostFeed: {
        items: [
          { kind: 'INTERNAL_EVENT', tier: null, event: { id: 'ev1', title: 'Open day', image: null }, post: null },
          post('p1', true),
          post('p2', false),
        ],
        total: 3,
        page: 1,
        limit: 5,
      },
    }));
    await screen.findByText('Open day');
    expect(screen.getByText('Boosted • Green Hills')).toBeTruthy();
    expect(screen.getByText('Green Hills')).toBeTruthy();
    expect(server.calls[0].variables).toEqual({ input: { school: 'school', tab: 'FOR_YOU', page: 1, limit: 5 } });
    fireEvent.click(screen.getByRole('button', { name: /Open day/ }));
    expect(screen.getByTestId('where').textContent).toBe('/admin/events/ev1');
  });

  it.each([
    ['no items', () => ({ socialPostFeed: { items: [], total: 0, page: 1, limit: 5 } })],
    [
      'a failure',
      () => {
        throw new Error('Unknown operation socialPostFeed');
      },
    ],
  ])('says "Nothing new right now." for %s', async (_label, answer) => {
    show(answer);
    expect(await screen.findByText('Nothing new right now.')).toBeTruthy();
  });
});
