// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GraphQLError } from 'graphql';
import { Provider } from 'react-redux';
import { afterEach, expect, it } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { MY_ATTENDANCE_HISTORY, STAFF_SIGN_IN } from '../api/staffAttendance';
import { TeacherAttendance } from './MyAttendance';

afterEach(cleanup);

const YEAR = { input: { limit: 365, page: 1, sortOrder: 'DESC' } };

function renderPage(mocks: MockedResponse[]) {
  const { store, toasts } = storeWithToasts();
  store.dispatch(setTeacher({ id: 't1', school: { id: 'sch' } }));
  render(
    <Provider store={store}>
      <MockedProvider mocks={mocks}>
        <TeacherAttendance />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

it('a failed history read leaves the figures at 0, today unmarked and the actions available', async () => {
  renderPage([{ request: { query: MY_ATTENDANCE_HISTORY, variables: YEAR }, error: new Error('Network down') }]);
  await waitFor(() => expect(screen.getByLabelText('Present').textContent).toBe('0Present'));
  for (const tile of ['Late', 'Excused / Leave', 'Absent'])
    expect(screen.getByLabelText(tile).textContent).toMatch(/^0/);
  expect(screen.queryByLabelText('Rate')).toBeNull();
  expect(screen.getByText('Not Marked')).toBeTruthy();
  for (const name of ['Sign In', 'Mark On Leave', 'Mark Excused']) {
    expect((screen.getByRole('button', { name }) as HTMLButtonElement).disabled).toBe(false);
  }
});

it('without any location service the sign-in still goes, and a refusal says why the school needs one', async () => {
  expect('geolocation' in navigator).toBe(false);
  const toasts = renderPage([
    {
      request: { query: MY_ATTENDANCE_HISTORY, variables: YEAR },
      result: { data: { myAttendanceHistory: { items: [], total: 0 } } },
    },
    // No location in the input: the request matches only without one.
    {
      request: { query: STAFF_SIGN_IN, variables: { input: { staffId: 't1', schoolId: 'sch' } } },
      result: { errors: [new GraphQLError('Your location is required to sign in')] },
    },
  ]);
  fireEvent.click(await screen.findByRole('button', { name: 'Sign In' }));
  await waitFor(() =>
    expect(toasts).toContain(
      "error: Your school needs your location to sign you in. Location isn't available on this computer.",
    ),
  );
  expect(toasts).toContain('loading: Signing in…');
  expect((screen.getByRole('button', { name: 'Sign In' }) as HTMLButtonElement).disabled).toBe(false);
});
