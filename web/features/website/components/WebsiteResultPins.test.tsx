// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { ResultPinBatch } from '../api/resultPins';
import { WebsiteProvider } from './WebsiteProvider';
import { WebsiteResultPins } from './WebsiteResultPins';

const downloads = vi.hoisted(() => ({ enqueueDownload: vi.fn((_request: { blob: Blob; fileName: string }) => 'd1') }));
vi.mock('@/features/downloads', () => downloads);
const printing = vi.hoisted(() => ({ printHtml: vi.fn(async (_page: unknown, _options: unknown) => undefined) }));
vi.mock('@/core/ui/print', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/core/ui/print')>()),
  printHtml: printing.printHtml,
}));

const EMPTY_DRAFT = Object.fromEntries(
  'tagline heroSlides welcome aboutHtml historyHtml anthemHtml academicsHtml mission vision coreValues leadership gallery admissions pages contact socials sections theme seo'
    .split(' ')
    .map((key) => [key, null]),
);
const typed = <T extends object>(__typename: string, value: T) => ({ __typename, ...value });
const website = (showResultChecker: boolean) =>
  typed('SchoolWebsite', {
    id: 'school-1',
    enabled: true,
    subdomain: 'mirevald',
    customDomains: [],
    draft: typed('SchoolWebsiteContent', {
      ...EMPTY_DRAFT,
      sections: typed('WebsiteSections', {
        showStats: null,
        showAcademics: null,
        showAdmissions: null,
        showFacilities: null,
        showGallery: null,
        showNews: null,
        showEvents: null,
        showSports: null,
        showPolicies: null,
        showAchievements: null,
        showResultChecker,
        showPortal: null,
      }),
    }),
    publishedAt: null,
    draftUpdatedAt: null,
    hasUnpublishedChanges: false,
    siteUrl: 'https://mirevald.qen.site',
    previewUrl: null,
    canChangeSettings: true,
  });

const batch = (overrides: Partial<ResultPinBatch> = {}): ResultPinBatch => ({
  batch: 'RC260101-ABCD',
  label: 'First term',
  count: 5,
  used: 1,
  maxUses: 5,
  termName: null,
  expiresAt: null,
  isActive: true,
  createdAt: '2026-01-01T10:00:00.000Z',
  ...overrides,
});

function open(handlers: Record<string, OperationHandler> = {}, showResultChecker = true) {
  const server = createFakeServer({
    GetSchoolWebsite: () => ({ schoolWebsite: website(showResultChecker) }),
    GetResultPinBatches: () => ({ resultPinBatches: [] }),
    ...handlers,
  });
  const tree = renderTree(server, '/admin/website/pins', (store) =>
    store.dispatch(
      schoolActions.setSchool({
        id: 'school-1',
        name: 'Mirevald & Sons <College>',
        session: {
          id: 'se1',
          terms: [
            { id: 't1', name: 'First Term' },
            { _id: 't2', name: 'Second Term' },
          ],
        },
      }),
    ),
  );
  render(tree.wrap(<WebsiteProvider>{<WebsiteResultPins />}</WebsiteProvider>));
  return { server, store: tree.store, sent: (name: string) => server.calls.filter((c) => c.name === name) };
}

/** jsdom's Blob has no text(): its FileReader reads it. */
const textOf = (blob: Blob) =>
  new Promise<string>((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.readAsText(blob);
  });

const generateButton = () => screen.findByRole('button', { name: 'Generate' }) as Promise<HTMLButtonElement>;

afterEach(() => vi.useRealTimers());

describe('the generate form', () => {
  it.each([
    ['emptied', ''],
    ['0', '0'],
    ['2,001', '2001'],
  ])('keeps "Generate" off with the count %s', async (_, value) => {
    open();
    const button = await generateButton();
    expect(button.disabled).toBe(false);
    fireEvent.change(screen.getByRole('spinbutton', { name: 'How many cards' }), { target: { value } });
    expect(button.disabled).toBe(true);
  });

  it('keeps "Generate" off with 101 uses and stops the label at 80 characters', async () => {
    open();
    const button = await generateButton();
    fireEvent.change(screen.getByRole('spinbutton', { name: /^Uses per card/ }), { target: { value: '101' } });
    expect(button.disabled).toBe(true);
    expect(screen.getByText('Uses per card must be between 1 and 100.')).toBeTruthy();
    expect((screen.getByRole('textbox', { name: /^Label/ }) as HTMLInputElement).maxLength).toBe(80);
  });

  it('sends the form, shows the new batch, and drops its PINs on "Done"', async () => {
    const zone = process.env.TZ;
    process.env.TZ = 'Africa/Lagos';
    try {
      const { sent } = open({
        GenerateResultPins: (v) => ({
          generateResultPins: {
            batch: 'RC260301-WXYZ',
            label: (v.input as { label: string | null }).label,
            count: 2,
            pins: [
              { serial: 'S0000000001', pin: '123456789012' },
              { serial: 'S0000000002', pin: '999988887777' },
            ],
          },
        }),
      });
      await generateButton();
      fireEvent.change(screen.getByRole('spinbutton', { name: 'How many cards' }), { target: { value: '2' } });
      fireEvent.change(screen.getByRole('combobox', { name: 'Term' }), { target: { value: 't2' } });
      fireEvent.change(screen.getByLabelText(/^Expires on/), { target: { value: '2026-07-31' } });
      fireEvent.change(screen.getByRole('textbox', { name: /^Label/ }), { target: { value: '  Spring  ' } });
      fireEvent.click(screen.getByRole('button', { name: 'Generate' }));

      await screen.findByText('2 new cards — Spring');
      expect(sent('GenerateResultPins')[0].variables.input).toEqual({
        count: 2,
        maxUses: 5,
        termId: 't2',
        expiresAt: '2026-07-31T22:59:59.000Z',
        label: 'Spring',
      });
      const cards = screen.getByRole('list', { name: 'Cards' });
      expect(within(cards).getByText('PIN: 1234 5678 9012')).toBeTruthy();
      expect(within(cards).getAllByText('mirevald.qen.site/results')).toHaveLength(2);
      // The list of batches was asked for again after the batch was made.
      await waitFor(() => expect(sent('GetResultPinBatches').length).toBeGreaterThanOrEqual(2));

      fireEvent.click(screen.getByRole('button', { name: 'Download CSV' }));
      const [{ blob, fileName }] = downloads.enqueueDownload.mock.calls[0];
      expect([fileName, blob.type]).toEqual(['RC260301-WXYZ.csv', 'text/csv']);
      expect((await textOf(blob)).split('\n')).toEqual([
        '"School","Website","Serial","PIN"',
        '"Mirevald & Sons <College>","https://mirevald.qen.site/results","S0000000001","123456789012"',
        '"Mirevald & Sons <College>","https://mirevald.qen.site/results","S0000000002","999988887777"',
      ]);

      fireEvent.click(screen.getByRole('button', { name: 'Print cards' }));
      await waitFor(() => expect(printing.printHtml).toHaveBeenCalledTimes(1));
      const [page, options] = printing.printHtml.mock.calls[0];
      expect(String(page)).toContain('Mirevald &amp; Sons &lt;College&gt;');
      expect(options).toEqual({ printAfterMs: 200 });

      fireEvent.click(screen.getByRole('button', { name: 'Done' }));
      expect(screen.queryByText(/123456789012|1234 5678 9012/)).toBeNull();
      await generateButton();
    } finally {
      process.env.TZ = zone;
    }
  });

  it('leaves the form as it was when the server refuses', async () => {
    const { store } = open({
      GenerateResultPins: () => {
        throw new Error('Make between 1 and 2000 cards at a time.');
      },
    });
    await generateButton();
    fireEvent.change(screen.getByRole('spinbutton', { name: 'How many cards' }), { target: { value: '7' } });
    fireEvent.click(screen.getByRole('button', { name: 'Generate' }));
    await waitFor(() =>
      expect(store.getState().notification).toMatchObject({
        result: 'error',
        message: 'Make between 1 and 2000 cards at a time.',
      }),
    );
    expect((screen.getByRole('spinbutton', { name: 'How many cards' }) as HTMLInputElement).value).toBe('7');
  });
});

describe('the batches', () => {
  it('shows the switched-off notice, the disabled pill, and a batch’s cards with their student', async () => {
    open(
      {
        GetResultPinBatches: () => ({
          resultPinBatches: [
            batch(),
            batch({ batch: 'RC251201-OLD1', label: null, isActive: false, termName: 'First Term' }),
          ],
        }),
        GetResultPins: () => ({
          resultPins: [
            {
              serial: 'S1',
              usesCount: 1,
              maxUses: 5,
              studentName: 'Ada Eze',
              studentId: 'dmc/2020/001',
              lastUsedAt: '2026-01-02T08:00:00.000Z',
              isActive: true,
            },
            {
              serial: 'S2',
              usesCount: 0,
              maxUses: 5,
              studentName: null,
              studentId: null,
              lastUsedAt: null,
              isActive: true,
            },
          ],
        }),
      },
      false,
    );
    await screen.findByText(
      'The result checker is switched off on your website. Turn it on in Look & settings, then publish.',
    );
    const old = (await screen.findByRole('button', { name: 'RC251201-OLD1' })).closest('tr')!;
    expect(within(old).getByText('Disabled')).toBeTruthy();
    expect(within(old).getByRole('button', { name: 'Enable' })).toBeTruthy();
    expect(within(old).getByText('First Term')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'First term' }));
    const cards = await screen.findByRole('region', { name: 'Cards of First term' });
    await within(cards).findByText('1 / 5');
    expect(within(cards).getByText('Ada Eze (DMC/2020/001)')).toBeTruthy();
    expect(within(cards).getByText('Not used yet')).toBeTruthy();
  });

  it('disables a batch and reloads the list', async () => {
    let active = true;
    const { sent } = open({
      GetResultPinBatches: () => ({ resultPinBatches: [batch({ isActive: active })] }),
      SetResultPinBatchActive: (v) => {
        active = v.isActive as boolean;
        return { setResultPinBatchActive: true };
      },
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Disable' }));
    await screen.findByText('Disabled');
    expect(sent('SetResultPinBatchActive')[0].variables).toEqual({ batch: 'RC260101-ABCD', isActive: false });
  });
});
