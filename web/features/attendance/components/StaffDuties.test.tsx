// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GraphQLError } from 'graphql';
import { Provider } from 'react-redux';
import { afterEach, expect, it } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { setTeacher } from '@/core/app/store/teacherSlice';
import { GET_STAFF_DUTIES, SUBMIT_STAFF_DUTY_REPORT } from '../api/staffDuties';
import { TeacherDuties } from './StaffDuties';

afterEach(cleanup);

const PERSON = { __typename: 'DutyPerson', id: 't1', firstName: 'Ada', lastName: 'Obi', staffType: 'Teacher' };
const DUTY = {
  __typename: 'StaffDuty',
  id: 'd1',
  title: 'Gate duty',
  description: null,
  dutyType: 'SECURITY',
  location: 'Main Gate',
  date: '2030-03-04T00:00:00.000Z',
  startTime: '07:00',
  endTime: '08:00',
  status: 'SCHEDULED',
  report: null,
  submittedAt: null,
  assignment: null,
  late: false,
  proof: { __typename: 'DutyProof', location: true, postCode: false, photo: false, supervisorSignOff: false },
  startEvidence: null,
  endEvidence: null,
  evidencePhotos: [],
  review: null,
  supervisor: null,
  staff: PERSON,
  assignedBy: null,
};
const LIST: MockedResponse = {
  request: { query: GET_STAFF_DUTIES, variables: { input: { limit: 100, page: 1, sortOrder: 'DESC' } } },
  result: { data: { staffDuties: { __typename: 'StaffDutyPage', items: [DUTY], total: 1 } } },
};
const REFUSED: MockedResponse = {
  request: {
    query: SUBMIT_STAFF_DUTY_REPORT,
    variables: { input: { id: 'd1', report: 'Gate kept clear.', status: 'COMPLETED' } },
  },
  result: { errors: [new GraphQLError('This duty can no longer be reported.')] },
};

it("a failed report shows the server's refusal and keeps the dialog with its notes", async () => {
  const { store, toasts } = storeWithToasts();
  store.dispatch(setTeacher({ id: 't1', school: { id: 'sch' } }));
  render(
    <Provider store={store}>
      <MockedProvider mocks={[LIST, REFUSED]}>
        <TeacherDuties />
      </MockedProvider>
    </Provider>,
  );
  fireEvent.click(await screen.findByRole('button', { name: 'Report' }));
  const notes = screen.getByRole('textbox', { name: 'Notes on how this duty went (optional)' });
  fireEvent.change(notes, { target: { value: 'Gate kept clear.' } });
  fireEvent.click(screen.getByRole('button', { name: 'Mark Complete' }));
  await waitFor(() => expect(toasts).toContain('error: This duty can no longer be reported.'));
  expect(screen.getByRole('dialog', { name: 'Gate duty' })).toBeTruthy();
  expect((notes as HTMLTextAreaElement).value).toBe('Gate kept clear.');
  expect((screen.getByRole('button', { name: 'Mark Complete' }) as HTMLButtonElement).disabled).toBe(false);
});
