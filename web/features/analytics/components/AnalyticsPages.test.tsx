// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { setSchool } from '@/core/app/store/schoolSlice';
import type { AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import { MY_STAFF_ANALYTICS, SCHOOL_ANALYTICS_ONLINE } from '../api/analyticsQueries';
import type { LocalSectionEntry } from '../utils/analyticsCatalogue';
import type { ServerSection } from '../utils/normaliseOnlineSection';

const connection = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => connection.online }));
vi.mock('@/core/ui/charts/Chart', () => ({ Chart: () => <canvas /> }));
const SESSIONS = vi.hoisted(() => [
  { id: 'sess', year: 2024, currentTerm: 0, terms: [{ id: 'term1', name: 'First Term' }] },
]);
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: ({ store }: { store: string }) => ({
    items: store === 'sessions_with_terms_and_cass' ? SESSIONS : [],
    loading: false,
  }),
}));

const { Analytics } = await import('./Analytics');
const { MyAnalytics } = await import('./MyAnalytics');

beforeEach(() => {
  connection.online = true;
});
afterEach(cleanup);

const ONLINE_VARIABLES = { sessionId: 'sess', termId: 'term1', exclude: ['lessons', 'duties', 'lessonNotes'] };
const server = (key: string, extra: Partial<ServerSection> = {}): ServerSection & { __typename: string } => ({
  // The fragment is matched by the type name the server answers.
  __typename: 'AnalyticsSection',
  key,
  title: `Server ${key}`,
  note: null,
  tiles: [{ label: 'Scans', value: '4', hint: null, tone: null, detail: null }],
  bests: [],
  charts: [],
  details: [],
  ...extra,
});

function show(element: JSX.Element, mocks: MockedResponse[]) {
  const { store } = storeWithToasts();
  store.dispatch(setSchool({ id: 'school', name: 'Mirevald College', session: { id: 'sess' } } as never));
  return render(
    <Provider store={store}>
      <MockedProvider mocks={mocks}>
        <MemoryRouter>{element}</MemoryRouter>
      </MockedProvider>
    </Provider>,
  );
}

describe('Analytics', () => {
  it('shows the server’s sections it lists, leaves out others, and the headline of the loaders that worked', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const people: AnalyticsSection = {
      key: 'people',
      title: 'People',
      tiles: [],
      details: {},
      headline: { students: 1204, staff: 40 },
    };
    const catalogue: LocalSectionEntry[] = [
      { key: 'people', title: 'People', load: async () => people },
      { key: 'risk', title: 'Students at risk', load: async () => Promise.reject(new Error('no such table: risk')) },
    ];
    show(<Analytics catalogue={catalogue} />, [
      {
        request: { query: SCHOOL_ANALYTICS_ONLINE, variables: ONLINE_VARIABLES },
        result: { data: { schoolAnalyticsOnline: [server('gate'), server('mystery')] } },
      },
    ]);
    await screen.findByText('Everything in the school in one place. 2024/2025 · First Term.');
    const gate = await screen.findByRole('region', { name: 'Server gate' });
    expect(within(gate).getByRole('button', { name: /Open attendance reports/ })).toBeTruthy();
    expect(screen.queryByText('Server mystery')).toBeNull();
    await screen.findByText("Couldn't load this section: no such table: risk");
    const headline = screen.getByLabelText('Headline');
    expect(within(headline).getByRole('button', { name: '1,204 Students' })).toBeTruthy();
    expect(within(headline).getByRole('button', { name: '— High-risk students' })).toBeTruthy();
    expect(screen.getByRole('navigation', { name: 'Sections' }).querySelectorAll('button')).toHaveLength(7);
  });

  it('shows an online query error in each online section without data', async () => {
    show(<Analytics />, [
      { request: { query: SCHOOL_ANALYTICS_ONLINE, variables: ONLINE_VARIABLES }, error: new Error('Server busy') },
    ]);
    await waitFor(() => expect(screen.getAllByText("Couldn't load this section: Server busy")).toHaveLength(5));
  });

  it('offline, keeps the five online sections to a notice and says so under the title', async () => {
    connection.online = false;
    // No local section either, so nothing has figures to save.
    show(<Analytics catalogue={[]} />, []);
    await screen.findByText(/You're offline: the server-only sections are hidden\./);
    expect(screen.getAllByText('Needs a connection. These numbers are kept on the server only.')).toHaveLength(5);
    expect((screen.getByRole('button', { name: 'CSV' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('MyAnalytics', () => {
  const answer = (sections: ServerSection[]) => ({
    request: { query: MY_STAFF_ANALYTICS, variables: { period: 'CURRENT_TERM' } },
    result: { data: { myStaffAnalytics: { periodLabel: 'Second Term 2024/2025', sections } } },
  });
  const mine = [
    server('myAttendance', { title: 'My attendance' }),
    server('myClass', {
      title: 'My class',
      bests: [{ label: 'Most absent', name: 'Ada', value: '3 days', tone: 'worst', studentId: 's1' }],
    }),
  ];

  it.each([
    ['teacher', '/teacher/attendance', 1],
    ['staff', '/non-teaching-staff/attendance', 0],
  ] as const)('gives a %s their sections with the role’s buttons and links', async (role, _, links) => {
    show(<MyAnalytics role={role} />, [answer(mine)]);
    await screen.findByText('Your own work only. Second Term 2024/2025.');
    const attendance = screen.getByRole('region', { name: 'My attendance' });
    expect(within(attendance).getByRole('button', { name: /Open attendance/ })).toBeTruthy();
    const myClass = screen.getByRole('region', { name: 'My class' });
    expect(within(myClass).queryByRole('button', { name: /Open/ })).toBeNull();
    expect(within(myClass).queryAllByRole('button', { name: /Ada/ })).toHaveLength(links);
    expect(screen.getByRole('navigation', { name: 'Sections' })).toBeTruthy();
  });

  it.each<[string, boolean, MockedResponse[], string]>([
    ['offline', false, [], 'Needs a connection. Your numbers are worked out on the server.'],
    [
      'after a failure',
      true,
      [
        {
          request: { query: MY_STAFF_ANALYTICS, variables: { period: 'CURRENT_TERM' } },
          error: new Error('Server busy'),
        },
      ],
      "Couldn't load your analytics: Server busy",
    ],
  ])('says why there is nothing %s', async (_, online, mocks, text) => {
    connection.online = online;
    show(<MyAnalytics />, mocks);
    await screen.findByText(text);
    expect((screen.getByRole('button', { name: 'CSV' }) as HTMLButtonElement).disabled).toBe(true);
  });
});
