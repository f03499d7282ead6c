// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { SchoolWebsite } from '../api/websiteOperations';
import { useWebsite } from '../hooks/useWebsite';
import { WebsiteAbout } from './WebsiteAbout';
import { WebsiteHome } from './WebsiteHome';
import { WebsiteOverview } from './WebsiteOverview';
import { WebsiteProvider } from './WebsiteProvider';

// Every key the query asks for, and the type names its fragments match on: the client's cache reads back
// neither an answer missing a field nor a fragment of an unnamed type.
const EMPTY_DRAFT = Object.fromEntries(
  'tagline heroSlides welcome aboutHtml historyHtml anthemHtml academicsHtml mission vision coreValues leadership gallery admissions pages contact socials sections theme seo'
    .split(' ')
    .map((key) => [key, null]),
);
const typed = <T extends object>(__typename: string, value: T) => ({ __typename, ...value });

const website = (overrides: Partial<SchoolWebsite> = {}): SchoolWebsite =>
  typed('SchoolWebsite', {
    id: 'school-1',
    enabled: false,
    subdomain: 'mirevald',
    customDomains: [],
    draft: typed('SchoolWebsiteContent', { ...EMPTY_DRAFT, tagline: 'Learning with purpose' }),
    publishedAt: null,
    draftUpdatedAt: null,
    hasUnpublishedChanges: false,
    siteUrl: 'https://mirevald.qen.site',
    previewUrl: 'http://127.0.0.1:4000/website-preview/abc',
    canChangeSettings: true,
    ...overrides,
  });

function open(screenElement: JSX.Element, site: SchoolWebsite | (() => never), more = {}) {
  const server = createFakeServer({
    GetSchoolWebsite: () => ({ schoolWebsite: typeof site === 'function' ? site() : site }),
    ...more,
  });
  const tree = renderTree(server, '/admin/website');
  render(tree.wrap(<WebsiteProvider>{screenElement}</WebsiteProvider>));
  const sent = (name: string) => server.calls.filter((c) => c.name === name);
  return { server, store: tree.store, sent };
}

describe('WebsiteOverview', () => {
  it('shows a site never published as such, with no discard even with unpublished changes', async () => {
    open(<WebsiteOverview />, website({ hasUnpublishedChanges: true }));
    await screen.findByText('Never published');
    expect(screen.getByText('Not live')).toBeTruthy();
    expect(screen.getByText('Unpublished changes')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Publish website' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Discard unpublished changes' })).toBeNull();
  });

  it('shows a published, switched-on site with nothing pending as live, without pill or discard', async () => {
    open(<WebsiteOverview />, website({ enabled: true, publishedAt: '2026-03-01T09:30:00.000Z' }));
    await screen.findByText('Live');
    expect(screen.getByRole('button', { name: 'Publish changes' })).toBeTruthy();
    expect(screen.queryByText('Unpublished changes')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Discard unpublished changes' })).toBeNull();
    expect((screen.getByRole('checkbox', { name: 'Website is switched on' }) as HTMLInputElement).checked).toBe(true);
  });

  it('gives staff the switch sentence and no address or domain cards, and still lets them publish', async () => {
    const { sent, store } = open(<WebsiteOverview />, website({ canChangeSettings: false }), {
      PublishSchoolWebsite: () => ({ publishSchoolWebsite: website({ canChangeSettings: false }) }),
    });
    await screen.findByText(/The website is switched off\. Only the school's admin can switch it on or off/);
    expect(screen.queryByRole('checkbox')).toBeNull();
    expect(screen.queryByRole('region', { name: 'Web address' })).toBeNull();
    expect(screen.queryByRole('region', { name: 'Your own domain' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Publish website' }));
    await waitFor(() =>
      expect(store.getState().notification).toMatchObject({
        result: 'success',
        message: 'Published — your website is updated.',
      }),
    );
    expect(sent('PublishSchoolWebsite')).toHaveLength(1);
    expect(sent('GetSchoolWebsite').length).toBeGreaterThanOrEqual(2);
  });

  it('keeps a domain the server refused in its field and shows the server’s words', async () => {
    const { store } = open(<WebsiteOverview />, website(), {
      AddSchoolWebsiteDomain: () => {
        throw new Error('That domain is already used by another school.');
      },
    });
    const field = await screen.findByRole('textbox', { name: 'Domain' });
    fireEvent.change(field, { target: { value: 'www.taken.edu.ng' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add domain' }));
    await waitFor(() =>
      expect(store.getState().notification).toMatchObject({
        result: 'error',
        message: 'That domain is already used by another school.',
      }),
    );
    expect((field as HTMLInputElement).value).toBe('www.taken.edu.ng');
  });

  it('says the editor needs a connection when the website cannot load', async () => {
    open(<WebsiteOverview />, () => {
      throw new TypeError('Failed to fetch');
    });
    await screen.findByText("Couldn't load your website. The website editor needs an internet connection.");
  });
});

describe('the save bar', () => {
  it('appears after a change and goes after "Undo"', async () => {
    open(<WebsiteHome />, website());
    const tagline = (await screen.findByRole('textbox', { name: /^Tagline/ })) as HTMLInputElement;
    expect(screen.queryByText('You have unsaved changes.')).toBeNull();
    fireEvent.change(tagline, { target: { value: 'Something new' } });
    await screen.findByText('You have unsaved changes.');
    // The rich-text editors on the page have an Undo of their own.
    fireEvent.click(
      within(screen.getByRole('region', { name: 'Unsaved changes' })).getByRole('button', { name: 'Undo' }),
    );
    await waitFor(() => expect(screen.queryByText('You have unsaved changes.')).toBeNull());
    expect(tagline.value).toBe('Learning with purpose');
  });
});

describe('the leadership team', () => {
  it('keeps each bio with its person when the list is rearranged', async () => {
    const leader = (id: string, name: string, bioHtml: string) =>
      typed('WebsiteLeader', { id, name, title: '', photo: '', bioHtml, order: 0 });
    open(
      <WebsiteAbout />,
      website({
        draft: typed('SchoolWebsiteContent', {
          ...EMPTY_DRAFT,
          leadership: [leader('l1', 'Ada Obi', '<p>Head since 2010.</p>'), leader('l2', 'Bayo Ade', '')],
        }),
      }),
    );
    const bios = () => screen.findAllByRole('textbox', { name: 'Short bio' });
    await waitFor(async () => expect((await bios())[0].textContent).toBe('Head since 2010.'));
    fireEvent.click(within(screen.getByRole('region', { name: 'Ada Obi' })).getByRole('button', { name: 'Move down' }));
    await waitFor(async () => expect((await bios()).map((bio) => bio.textContent)).toEqual(['', 'Head since 2010.']));
    expect(screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'))).toContain('Bayo Ade');
  });
});

function Outside() {
  useWebsite();
  return null;
}

describe('useWebsite', () => {
  it('refuses to run outside the provider', () => {
    // React reports the thrown error on the console as well.
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<Outside />)).toThrow('useWebsite must be used inside <WebsiteProvider>');
    quiet.mockRestore();
  });
});
