import { describe, expect, it } from 'vitest';
import {
  BACK_BEFORE_LEAVING,
  NO_CONNECTION,
  askToLeaveInput,
  askToLeaveProblem,
  canSendAskToLeave,
  distanceText,
  movementErrorText,
  movementEvent,
  movementTime,
  ownRequestSummary,
  reasonFormState,
  reasonSaveVariables,
  requestStatusPill,
  reviewRequestSummary,
} from './movements';

describe('the text of a failed request', () => {
  const fallback = "Couldn't save.";
  it.each<[string, unknown, string]>([
    [
      "the result's errors come first",
      { errors: [{ message: 'from result' }], graphQLErrors: [{ message: 'from graphql' }], networkError: {} },
      'from result',
    ],
    [
      'then the first GraphQL error',
      { graphQLErrors: [{ message: 'from graphql' }], networkError: {}, message: 'x' },
      'from graphql',
    ],
    ['then a lost connection', { graphQLErrors: [], networkError: new Error('fetch'), message: 'x' }, NO_CONNECTION],
    ["then the error's message", new Error('plain'), 'plain'],
    ['else the fallback', {}, fallback],
    ['nothing at all', undefined, fallback],
    ['an empty message', { errors: [{ message: '' }], message: '' }, fallback],
  ])('%s', (_case, failure, text) => {
    expect(movementErrorText(failure, fallback)).toBe(text);
  });
});

describe('event types', () => {
  it.each<[string, string, string, string, string]>([
    ['ENTERED', 'Entered School', 'Entered', 'enter', 'entry'],
    ['EXITED', 'Exited School', 'Exited', 'exit', 'exit'],
    ['AUTO_SIGN_IN', 'Auto Signed In', 'Auto Signed In', 'success', 'sign-in'],
    ['EARLY_EXIT', 'Early Exit', 'Early Exit', 'warn', 'early exit'],
    ['EXCUSE_RECORDED', 'Excuse Recorded', 'Excuse Recorded', 'default', 'excuse'],
    ['TELEPORTED', 'TELEPORTED', 'TELEPORTED', 'default', 'movement'],
    ['toString', 'toString', 'toString', 'default', 'movement'],
  ])('%s', (type, own, admin, tone, word) => {
    expect(movementEvent(type)).toEqual({ own, admin, tone, word });
  });
});

describe('status pills', () => {
  it.each<[string, boolean, string, string]>([
    ['PENDING', true, 'Waiting', 'waiting'],
    ['PENDING', false, 'Waiting for approval', 'waiting'],
    ['APPROVED', true, 'Approved', 'approved'],
    ['DECLINED', false, 'Declined', 'declined'],
    ['CANCELLED', true, 'Withdrawn', 'muted'],
  ])('%s (own list: %s)', (status, own, label, tone) => {
    expect(requestStatusPill(status, own)).toEqual({ label, tone });
  });
});

describe('times and distances', () => {
  it.each([null, undefined, '', 'not a date'])('%s reads as a dash', (value) => {
    expect(movementTime(value)).toBe('—');
  });

  it.each<[unknown, string]>([
    [149.6, '150m from school'],
    [0, '0m from school'],
    [null, ''],
    ['12', ''],
  ])('distance %s', (distance, text) => {
    expect(distanceText(distance)).toBe(text);
  });
});

describe('request summaries', () => {
  const leaveAt = '2026-12-14T10:00:00.000Z';
  const returnBy = '2026-12-14T12:30:00.000Z';
  const movementAt = '2026-12-14T11:15:00.000Z';

  it.each<[string, Record<string, string | null>, string, string]>([
    [
      'planned with a return',
      { kind: 'PLANNED', leaveAt, returnBy },
      `Leave ${movementTime(leaveAt)} – back ${movementTime(returnBy)}`,
      `Leave ${movementTime(leaveAt)} – back ${movementTime(returnBy)}`,
    ],
    [
      'planned without a return',
      { kind: 'PLANNED', leaveAt, returnBy: null },
      `Leave ${movementTime(leaveAt)}`,
      `Leave ${movementTime(leaveAt)}`,
    ],
    [
      'a recorded early exit',
      { kind: 'RECORDED', movementEvent: 'EARLY_EXIT', movementAt, leaveAt },
      `Approval for a recorded early exit (${movementTime(movementAt)})`,
      `Recorded early exit, ${movementTime(movementAt)}`,
    ],
    [
      'a recorded movement without its time takes the leaving time',
      { kind: 'RECORDED', movementEvent: 'SOMETHING', movementAt: null, leaveAt },
      `Approval for a recorded movement (${movementTime(leaveAt)})`,
      `Recorded movement, ${movementTime(leaveAt)}`,
    ],
  ])('%s', (_case, request, own, review) => {
    expect(ownRequestSummary(request)).toBe(own);
    expect(reviewRequestSummary(request)).toBe(review);
  });
});

describe('asking to leave', () => {
  it.each<[string, string, string, string | null, boolean]>([
    ['back by later than leaving', '2026-12-15T10:00', '2026-12-15T11:00', null, true],
    ['back by equal to leaving', '2026-12-15T10:00', '2026-12-15T10:00', BACK_BEFORE_LEAVING, false],
    ['back by before leaving', '2026-12-15T10:00', '2026-12-15T09:59', BACK_BEFORE_LEAVING, false],
    ['no back by', '2026-12-15T10:00', '', null, true],
    ['no leaving time', '', '2026-12-15T10:00', null, false],
  ])('%s', (_case, leaveAt, returnBy, problem, sendable) => {
    expect(askToLeaveProblem(leaveAt, returnBy)).toBe(problem);
    expect(canSendAskToLeave({ leaveAt, returnBy, reason: 'Hospital' }, false)).toBe(sendable);
  });

  it.each<[string, string, boolean]>([
    ['a blank reason', '   ', false],
    ['while sending', 'Bank', true],
  ])('cannot be sent with %s', (_case, reason, sending) => {
    expect(canSendAskToLeave({ leaveAt: '2026-12-15T10:00', returnBy: '', reason }, sending)).toBe(false);
  });

  it('sends local times as ISO texts, a trimmed reason and no return when none was given', () => {
    const input = askToLeaveInput({ leaveAt: '2026-12-15T10:00', returnBy: '', reason: '  Hospital  ' });
    expect(input).toEqual({ leaveAt: new Date(2026, 11, 15, 10, 0).toISOString(), returnBy: null, reason: 'Hospital' });
  });
});

describe('the reason form', () => {
  it.each<[string, { status: string } | null, string, boolean]>([
    ['no request: the tick box', null, 'ask', true],
    ['a declined request: the tick box', { status: 'DECLINED' }, 'ask', true],
    ['a waiting request: the hint, and no second request', { status: 'PENDING' }, 'waiting', false],
    ['an approved request: the hint, and nothing to ask', { status: 'APPROVED' }, 'approved', false],
  ])('%s', (_case, request, state, asks) => {
    const formState = reasonFormState(request);
    expect(formState).toBe(state);
    expect(reasonSaveVariables('log1', ' Bank ', true, formState)).toEqual({
      logId: 'log1',
      reason: 'Bank',
      requestApproval: asks,
    });
  });
});
