// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { GraphQLError } from 'graphql';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { GET_TIMETABLES, SET_TIMETABLE_STATUS } from '../api/timetableReview';
import { reviewQueryInput } from '../utils/timetableReview';
import { TimetableValidation } from './TimetableValidation';

const SCHOOL = { id: 'sch', educationSystem: { classes: ['JSS 1', 'JSS 2', 'JSS 3'] } };

vi.mock('@/core/app/store/hooks', async (original) => ({
  ...(await original<typeof import('@/core/app/store/hooks')>()),
  useAppSelector: (pick: (state: unknown) => unknown) => pick({ school: { school: SCHOOL } }),
}));
vi.mock('@/core/sync/provider/useSyncEngine', () => ({ useSyncEngine: () => ({ syncOne: async () => undefined }) }));
vi.mock('../hooks/useStoreWithFetch', () => ({
  useStoreWithFetch: () => ({
    items: [],
    total: 0,
    hasMore: false,
    loading: false,
    error: null,
    reload: async () => undefined,
  }),
}));

afterEach(cleanup);

const item = (id: string, level: number, section: string) => ({
  __typename: 'Timetable',
  id,
  status: 'PENDING',
  syncStatus: 'SYNCED',
  version: 1,
  createdAt: '2025-03-01T10:00:00.000Z',
  updatedAt: '2025-03-05T10:00:00.000Z',
  school: { __typename: 'Timetable_school', id: 'sch', name: 'Demo' },
  basedOn: null,
  pendingConstraintChanges: null,
  class: {
    id: `section-${id}`,
    section,
    department: null,
    class: { name: 'x', class: level, status: 'ACTIVE' },
    classTeacher: null,
  },
  constraints: [],
  facilityBookingChanges: [],
  teacherScheduleChanges: [],
});
const ITEMS = [item('t1', 0, 'A'), item('t2', 1, 'B'), item('t3', 2, 'C')];

const list = (status: 'PENDING' | 'ALL', items = ITEMS): MockedResponse => ({
  request: { query: GET_TIMETABLES, variables: { input: reviewQueryInput('sch', status, 'ALL', 1) } },
  result: {
    data: { timetables: { __typename: 'TimetablePage', items, total: 45, hasMore: true, page: 1, limit: 20 } },
  },
});

const approval = (id: string, answer: 'approved' | 'blocked' | 'refused'): MockedResponse => ({
  request: { query: SET_TIMETABLE_STATUS, variables: { id, status: 'APPROVED' } },
  result:
    answer === 'refused'
      ? { errors: [new GraphQLError('Timetable not found.')] }
      : {
          data: {
            setTimetableStatus: {
              __typename: 'TimetableStatusChange',
              timetable: {
                __typename: 'Timetable',
                id,
                status: answer === 'approved' ? 'APPROVED' : 'PENDING',
                syncStatus: 'SYNCED',
                version: 2,
                updatedAt: '2025-03-06T10:00:00.000Z',
                class: null,
              },
              conflicts:
                answer === 'blocked'
                  ? [{ __typename: 'TimetableSlotConflict', teacher: 'x', day: 'MONDAY', period: 1 }]
                  : [],
            },
          },
        },
});

function renderPage(mocks: MockedResponse[]) {
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={mocks}>
        <TimetableValidation />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

describe('TimetableValidation', () => {
  it('approves the page one timetable at a time and sums up what went through', async () => {
    const toasts = renderPage([
      list('PENDING'),
      approval('t1', 'approved'),
      approval('t2', 'blocked'),
      approval('t3', 'refused'),
      list('PENDING'),
    ]);
    fireEvent.click(await screen.findByRole('button', { name: 'Approve all pending (3)' }));
    await waitFor(() => expect(toasts.at(-1)).toBe('alert: 1 approved, 1 blocked by teacher clashes, 1 failed.'));
    expect(toasts).toEqual([
      'loading: Approving 3 timetables…',
      'loading: Approving 1 of 3: JSS 1 — A…',
      'loading: Approving 2 of 3: JSS 2 — B…',
      'loading: Approving 3 of 3: JSS 3 — C…',
      'alert: 1 approved, 1 blocked by teacher clashes, 1 failed.',
    ]);
  });

  it('shows a refused approval as an error and keeps the list; "All timetables" asks without a status', async () => {
    const toasts = renderPage([list('PENDING'), approval('t1', 'refused'), list('ALL', ITEMS.slice(0, 1))]);
    expect(await screen.findByText('3 of 45 timetables')).toBeTruthy();
    expect(screen.getByText('Page 1 of 3')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Approve' })[0]);
    fireEvent.click(screen.getByRole('button', { name: 'Confirm approval' }));
    await waitFor(() => expect(toasts).toEqual(['alert: Timetable not found.']));
    expect(screen.getByText('3 of 45 timetables')).toBeTruthy();

    fireEvent.change(screen.getByLabelText('Status'), { target: { value: 'ALL' } });
    expect(await screen.findByText('1 of 45 timetables')).toBeTruthy();
  });
});
