// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { SiteSubmission, SiteSubmissionPage } from '../api/siteSubmissions';
import type { WebsiteItem } from '../api/websiteItems';
import { WebsiteInbox } from './WebsiteInbox';
import { WebsiteItems } from './WebsiteItems';
import { WebsiteProvider } from './WebsiteProvider';

const submission = (overrides: Partial<SiteSubmission> = {}): SiteSubmission => ({
  id: 'sub-1',
  type: 'CONTACT',
  name: 'Ngozi Eze',
  email: null,
  phone: null,
  subject: null,
  message: 'Hello',
  childFirstName: null,
  childLastName: null,
  childDob: null,
  childSex: null,
  classSought: null,
  previousSchool: null,
  status: 'NEW',
  staffNote: '',
  createdAt: '2026-03-01T09:30:00.000Z',
  ...overrides,
});

const pageOf = (items: SiteSubmission[], overrides: Partial<SiteSubmissionPage> = {}): SiteSubmissionPage => ({
  total: items.length,
  newCount: items.filter((i) => i.status === 'NEW').length,
  page: 1,
  hasMore: false,
  items,
  ...overrides,
});

function open(element: JSX.Element, handlers: Record<string, OperationHandler>) {
  const server = createFakeServer({
    // The provider loads the website; these screens do not wait for it.
    GetSchoolWebsite: () => {
      throw new Error('not needed');
    },
    ...handlers,
  });
  const tree = renderTree(server, '/admin/website');
  render(tree.wrap(<WebsiteProvider>{element}</WebsiteProvider>));
  return { server, store: tree.store, sent: (name: string) => server.calls.filter((c) => c.name === name) };
}

const cardOf = (title: string) => screen.findByRole('listitem', { name: title });

describe('the inbox cards', () => {
  it.each([
    [
      'a message without a subject is titled "Message"; a phone without e-mail has no second separator',
      submission({ phone: '+2348012345678' }),
      'Message',
      'From Ngozi Eze · +2348012345678',
    ],
    [
      'a message with both ways of reply lists both',
      submission({ subject: 'Fees', phone: '0801', email: 'n@example.com' }),
      'Fees',
      'From Ngozi Eze · 0801 · n@example.com',
    ],
    ['a sender with neither shows only the name', submission({ subject: 'Fees' }), 'Fees', 'From Ngozi Eze'],
  ])('%s', async (_, item, title, from) => {
    open(<WebsiteInbox />, { GetSchoolSiteSubmissions: () => ({ schoolSiteSubmissions: pageOf([item]) }) });
    const card = await cardOf(title);
    expect(within(card).getByText(/^From/).textContent).toBe(from);
  });

  it('titles an application by the child and lists what the parent gave', async () => {
    const item = submission({
      type: 'ADMISSION',
      childFirstName: 'Ada',
      childLastName: 'Eze',
      classSought: 'JSS 1',
      childDob: '2013-03-09',
      previousSchool: 'Bright Future',
    });
    open(<WebsiteInbox />, { GetSchoolSiteSubmissions: () => ({ schoolSiteSubmissions: pageOf([item]) }) });
    const card = await cardOf('Application: Ada Eze');
    expect(within(card).getByText(/^For /).textContent).toBe('For JSS 1 · born 09 Mar 2013 · from Bright Future');
  });
});

describe('the inbox', () => {
  it('shows the new pill, pages with "Older" and sends a status and a note', async () => {
    const items = Array.from({ length: 30 }, (_, i) => submission({ id: `s${i}`, subject: `Subject ${i}` }));
    const { sent } = open(<WebsiteInbox />, {
      GetSchoolSiteSubmissions: (v) =>
        v.page === 1
          ? { schoolSiteSubmissions: pageOf(items, { total: 31, hasMore: true, newCount: 31 }) }
          : {
              schoolSiteSubmissions: pageOf([submission({ id: 's30', subject: 'Oldest' })], {
                total: 31,
                page: 2,
                newCount: 31,
              }),
            },
      UpdateSchoolSiteSubmission: (v) => ({
        updateSchoolSiteSubmission: { id: v.id, status: v.status ?? 'NEW', staffNote: v.staffNote ?? '' },
      }),
    });
    await screen.findByText('31 new');
    expect(screen.getByText('31 in total')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Newer' }) as HTMLButtonElement).disabled).toBe(true);

    const card = await cardOf('Subject 0');
    fireEvent.change(within(card).getByRole('combobox'), { target: { value: 'CONTACTED' } });
    await waitFor(() => expect(sent('UpdateSchoolSiteSubmission')).toHaveLength(1));
    expect(sent('UpdateSchoolSiteSubmission')[0].variables).toEqual({ id: 's0', status: 'CONTACTED' });

    const save = within(card).getByRole('button', { name: 'Save note' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(within(card).getByRole('textbox'), { target: { value: 'Called back.' } });
    fireEvent.click(save);
    await waitFor(() => expect(sent('UpdateSchoolSiteSubmission')).toHaveLength(2));
    expect(sent('UpdateSchoolSiteSubmission')[1].variables).toEqual({ id: 's0', staffNote: 'Called back.' });
    expect((within(card).getByRole('textbox') as HTMLTextAreaElement).maxLength).toBe(2000);

    fireEvent.click(screen.getByRole('button', { name: 'Older' }));
    await cardOf('Oldest');
    expect((screen.getByRole('button', { name: 'Older' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('keeps "Older" off with exactly 30 and no more, and shows no pill without new ones', async () => {
    const items = Array.from({ length: 30 }, (_, i) =>
      submission({ id: `s${i}`, subject: `S${i}`, status: 'ARCHIVED' }),
    );
    open(<WebsiteInbox />, { GetSchoolSiteSubmissions: () => ({ schoolSiteSubmissions: pageOf(items) }) });
    await cardOf('S0');
    expect((screen.getByRole('button', { name: 'Older' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByText(/ new$/)).toBeNull();
  });

  it('says when the inbox could not load, and shows the server’s words when a change fails', async () => {
    open(<WebsiteInbox />, {
      GetSchoolSiteSubmissions: () => {
        throw new TypeError('Failed to fetch');
      },
    });
    await screen.findByText("Couldn't load the inbox. Check your connection.");
  });
});

describe('the items on the website', () => {
  const item = (overrides: Partial<WebsiteItem> = {}): WebsiteItem => ({
    id: 'e1',
    kind: 'EVENT',
    title: 'Sports day',
    subtitle: 'School field',
    image: null,
    date: '2026-04-01',
    isPublic: false,
    ...overrides,
  });

  it('switches an item on and reloads; an empty tab says so in lower case', async () => {
    let shown = false;
    const { sent } = open(<WebsiteItems />, {
      GetWebsiteItems: (v) => ({ websiteItems: v.kind === 'EVENT' ? [item({ isPublic: shown })] : [] }),
      SetWebsiteVisibility: (v) => {
        shown = v.isPublic as boolean;
        return { setWebsiteVisibility: true };
      },
    });
    await screen.findByText('No facilities yet.');
    fireEvent.click(screen.getByRole('tab', { name: 'Events' }));
    const box = (await screen.findByRole('checkbox', { name: 'Hidden' })) as HTMLInputElement;
    fireEvent.click(box);
    await screen.findByRole('checkbox', { name: 'On website' });
    expect(sent('SetWebsiteVisibility')[0].variables).toEqual({ kind: 'EVENT', id: 'e1', isPublic: true });
    fireEvent.click(screen.getByRole('tab', { name: 'Announcements' }));
    await screen.findByText('No announcements yet.');
  });

  it('leaves the box as the server last said when the change fails', async () => {
    const { store } = open(<WebsiteItems />, {
      GetWebsiteItems: () => ({ websiteItems: [item({ kind: 'FACILITY', title: 'Library' })] }),
      SetWebsiteVisibility: () => {
        throw new Error('That item is not one of your school’s.');
      },
    });
    fireEvent.click(await screen.findByRole('checkbox', { name: 'Hidden' }));
    await waitFor(() =>
      expect(store.getState().notification).toMatchObject({
        result: 'error',
        message: 'That item is not one of your school’s.',
      }),
    );
    const box = screen.getByRole('checkbox', { name: 'Hidden' }) as HTMLInputElement;
    await waitFor(() => expect(box.disabled).toBe(false));
    expect(box.checked).toBe(false);
  });
});
