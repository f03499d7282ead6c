import { describe, expect, it, vi } from 'vitest';
import {
  formatDiscrimination,
  formatFacility,
  overrideReasonReady,
  refusalFindings,
  runWithOverride,
  severityDisplay,
  sharedOverrideFor,
  type AskOverride,
} from './assessmentQuality';

const KEY_PROBLEM = ['Question 2: the answer is not one of the options'];
/** A refusal for the paper checks; without findings when none are given. */
const refusal = (findings?: unknown) => ({
  data: null,
  errors: [
    {
      message: 'This paper has problems to check first.',
      extensions: {
        code: 'BAD_USER_INPUT',
        reason: 'ASSESSMENT_CHECKS',
        ...(findings === undefined ? {} : { findings }),
      },
    },
  ],
});
const done = (id: string) => ({ data: { changeQuestionStatus: { id, status: 'APPROVED' } } });

describe('measures and badges', () => {
  it.each([
    [0.456, '46%'],
    [1, '100%'],
    [0, '0%'],
    [null, '—'],
    [undefined, '—'],
    [Number.NaN, '—'],
    ['0.5', '—'],
  ])('facility %j reads %s', (value, text) => expect(formatFacility(value)).toBe(text));

  it.each([
    [0.3, '0.30'],
    [-0.125, '-0.13'],
    [null, '—'],
  ])('discrimination %j reads %s', (value, text) => expect(formatDiscrimination(value)).toBe(text));

  it.each([
    ['BLOCKING', 'bad', 'Needs a reason'],
    ['WARNING', 'warn', 'Check'],
    ['ADVICE', 'muted', 'Advice'],
    ['CRITICAL', 'muted', 'CRITICAL'],
  ])('severity %s shows as %s "%s"', (severity, tone, label) => {
    expect(severityDisplay(severity)).toEqual({ tone, label });
  });

  it.each([
    ['four', false],
    [' four ', false],
    ['    abcd    ', false],
    ['fixed', true],
  ])('a reason %j may be sent: %s', (reason, ok) => expect(overrideReasonReady(reason)).toBe(ok));
});

describe('refusalFindings', () => {
  it.each([
    ['an answer with the refusal', refusal(KEY_PROBLEM), KEY_PROBLEM],
    ['a thrown client error carrying it', { graphQLErrors: refusal(['A', 'B']).errors }, ['A', 'B']],
    ['a refusal without findings', refusal(undefined), null],
    ['a refusal whose findings are not a list', refusal('A'), null],
    ['a refusal with only blank titles', refusal(['  ']), null],
    ['another error', { errors: [{ message: 'Forbidden', extensions: { code: 'FORBIDDEN' } }] }, null],
    ['success', done('q1'), null],
    ['nothing', undefined, null],
  ])('%s', (_, outcome, findings) => expect(refusalFindings(outcome)).toEqual(findings));
});

describe('withOverride', () => {
  it('sends again with the reason given after a refusal', async () => {
    const ask = vi.fn<AskOverride>(async () => 'The key was corrected on the printed paper');
    const call = vi.fn(async (reason: string | null) => (reason ? done('q1') : refusal(KEY_PROBLEM)));
    await expect(runWithOverride(ask, call)).resolves.toEqual(done('q1'));
    expect(call.mock.calls).toEqual([[null], ['The key was corrected on the printed paper']]);
    expect(ask).toHaveBeenCalledWith(KEY_PROBLEM, 1);
  });

  it('passes the refusal on when cancelled, and other failures without asking', async () => {
    const cancel = vi.fn<AskOverride>(async () => null);
    await expect(runWithOverride(cancel, async () => refusal(KEY_PROBLEM))).resolves.toEqual(refusal(KEY_PROBLEM));
    const boom = new Error('Network down');
    await expect(runWithOverride(cancel, async () => Promise.reject(boom))).rejects.toBe(boom);
    await expect(runWithOverride(cancel, async () => refusal(undefined))).resolves.toEqual(refusal(undefined));
    expect(cancel).toHaveBeenCalledTimes(1);
  });

  it('rethrows a thrown refusal when cancelled', async () => {
    const thrown = Object.assign(new Error('refused'), { graphQLErrors: refusal(KEY_PROBLEM).errors });
    await expect(
      runWithOverride(
        async () => null,
        async () => Promise.reject(thrown),
      ),
    ).rejects.toBe(thrown);
  });
});

describe('sharedOverride', () => {
  /** Five approvals, the second and fourth refused until a reason comes. */
  function batch(answer: string | null) {
    let release!: (reason: string | null) => void;
    const ask = vi.fn<AskOverride>(() => new Promise((resolve) => (release = resolve)));
    const wrap = sharedOverrideFor(ask, 5);
    const sent: Array<[number, string | null]> = [];
    const results = Promise.all(
      [0, 1, 2, 3, 4].map((i) =>
        wrap(async (reason) => {
          sent.push([i, reason]);
          return (i === 1 || i === 3) && !reason ? refusal([`Problem ${i}`]) : done(`q${i}`);
        }),
      ),
    );
    return { ask, sent, results, answer: () => release(answer) };
  }

  it('asks once for the batch and sends the one reason with both refused items', async () => {
    const run = batch('Checked against the printed key');
    await vi.waitFor(() => expect(run.ask).toHaveBeenCalledTimes(1));
    expect(run.ask).toHaveBeenCalledWith(['Problem 1'], 5);
    run.answer();
    const results = await run.results;
    expect(results.every((r) => 'data' in r && r.data)).toBe(true);
    expect(run.ask).toHaveBeenCalledTimes(1);
    expect(run.sent.filter(([, reason]) => reason !== null)).toEqual([
      [1, 'Checked against the printed key'],
      [3, 'Checked against the printed key'],
    ]);
  });

  it('fails exactly the refused items on cancel', async () => {
    const run = batch(null);
    await vi.waitFor(() => expect(run.ask).toHaveBeenCalledTimes(1));
    run.answer();
    const results = await run.results;
    const failed = results.flatMap((r, i) => (refusalFindings(r) ? [i] : []));
    expect(failed).toEqual([1, 3]);
    expect(run.sent.every(([, reason]) => reason === null)).toBe(true);
  });

  it('asks again for a new batch', async () => {
    const ask = vi.fn<AskOverride>(async () => 'Reason enough');
    const call = async (reason: string | null) => (reason ? done('q') : refusal(KEY_PROBLEM));
    await sharedOverrideFor(ask, 2)(call);
    await sharedOverrideFor(ask, 2)(call);
    expect(ask).toHaveBeenCalledTimes(2);
  });
});
