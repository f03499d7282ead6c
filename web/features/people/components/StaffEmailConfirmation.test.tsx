// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { GraphQLError } from 'graphql';
import { afterEach, describe, expect, it } from 'vitest';
import { SEND_STAFF_VERIFICATION_EMAIL, STAFF_EMAIL_STATUS } from '../api/teachers';
import { StaffEmailConfirmation } from './StaffEmailConfirmation';

afterEach(cleanup);

const status = (over: Record<string, unknown>) => ({
  __typename: 'StaffEmailStatus',
  staffId: 't1',
  email: 'ada@school.test',
  verified: false,
  verifiedAt: null,
  lastSentAt: null,
  ...over,
});
const statusQuery = (over: Record<string, unknown>): MockedResponse => ({
  request: { query: STAFF_EMAIL_STATUS, variables: { staffId: 't1' } },
  result: { data: { staffEmailStatus: status(over) } },
});
const send = (result: MockedResponse['result']): MockedResponse => ({
  request: { query: SEND_STAFF_VERIFICATION_EMAIL, variables: { staffId: 't1' } },
  result,
});

const renderBlock = (mocks: MockedResponse[]) =>
  render(
    <MockedProvider mocks={mocks}>
      <StaffEmailConfirmation staffId="t1" />
    </MockedProvider>,
  );

describe('StaffEmailConfirmation', () => {
  it('a confirmed address shows the badge and no button', async () => {
    renderBlock([statusQuery({ verified: true, verifiedAt: '2026-02-03T12:00:00.000Z' })]);
    await screen.findByText('Email confirmed');
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('after a first send the button offers to send again and the note gives the date', async () => {
    const sentAt = '2026-12-14T09:00:00.000Z';
    renderBlock([
      statusQuery({}),
      send({ data: { sendStaffVerificationEmail: status({ lastSentAt: sentAt }) } }),
      statusQuery({ lastSentAt: sentAt }),
    ]);
    fireEvent.click(await screen.findByRole('button', { name: 'Send confirmation email' }));
    await screen.findByText('Sent to ada@school.test.');
    await screen.findByRole('button', { name: 'Send the email again' });
    expect(screen.getByText(/^A link to confirm it was emailed on .+\.$/)).toBeTruthy();
  });

  it('a refused send shows the server’s message and leaves the status as it was', async () => {
    renderBlock([statusQuery({}), send({ errors: [new GraphQLError('This staff member has no e-mail address.')] })]);
    fireEvent.click(await screen.findByRole('button', { name: 'Send confirmation email' }));
    expect((await screen.findByRole('alert')).textContent).toBe('This staff member has no e-mail address.');
    expect(screen.getByText('No confirmation email has been sent yet.')).toBeTruthy();
  });
});
