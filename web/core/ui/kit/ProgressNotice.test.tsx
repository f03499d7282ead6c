// @vitest-environment jsdom
import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { ProgressNotice } from './ProgressNotice';
import { stopIfCancelled, useProgressJob, type JobContext, type JobOutcome, type JobOptions } from './useProgressJob';

/** A job whose steps the test lets through one at a time. */
function steppedJob(total?: number) {
  const gates: Array<() => void> = [];
  const steps: number[] = [];
  let signal: AbortSignal | null = null;
  const work = async ({ signal: given, report }: JobContext) => {
    signal = given;
    for (let step = 1; step <= (total ?? 2); step++) {
      stopIfCancelled(given);
      await new Promise<void>((resolve) => gates.push(resolve));
      steps.push(step);
      report({ done: step, total });
    }
    return 'finished';
  };
  const next = () => act(async () => gates.shift()?.());
  return { work, next, steps, signal: () => signal };
}

function Screen({ work, options }: { work: (job: JobContext) => Promise<string>; options?: JobOptions }) {
  const job = useProgressJob();
  const [outcome, setOutcome] = useState<JobOutcome<string> | null>(null);
  return (
    <>
      <button
        type="button"
        disabled={job.current !== null}
        onClick={() => void job.run('Importing', work, options).then(setOutcome)}
      >
        Start
      </button>
      <ProgressNotice job={job} />
      <p data-testid="outcome">{outcome ? (outcome.cancelled ? 'cancelled' : outcome.value) : ''}</p>
    </>
  );
}

async function start(work: (job: JobContext) => Promise<string>, options?: JobOptions) {
  const { unmount } = render(<Screen work={work} options={options} />);
  const button = screen.getByRole('button', { name: 'Start' });
  button.focus();
  await act(async () => fireEvent.click(button));
  return { button, unmount };
}

describe('ProgressNotice', () => {
  it('shows the steps done as a filled bar, takes focus to Cancel and gives it back when the job ends', async () => {
    const job = steppedJob(2);
    const { button: startButton } = await start(job.work);
    expect(screen.getByRole('status').textContent).toContain('Importing');
    const bar = screen.getByRole('progressbar', { name: 'Importing' });
    // Nothing reported yet: the bar only says the job is busy.
    expect(bar.hasAttribute('aria-valuenow')).toBe(false);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Cancel' }));

    await job.next();
    expect(screen.getByRole('progressbar', { name: 'Importing (1 of 2)' }).getAttribute('aria-valuenow')).toBe('1');
    expect(bar.getAttribute('aria-valuemax')).toBe('2');

    await job.next();
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByTestId('outcome').textContent).toBe('finished');
    expect(document.activeElement).toBe(startButton);
  });

  it('keeps an indeterminate bar for a job that reports no total', async () => {
    const job = steppedJob(undefined);
    await start(job.work);
    await job.next();
    expect(screen.getByRole('progressbar').hasAttribute('aria-valuenow')).toBe(false);
  });

  it('aborts the job’s signal on Cancel, which ends it at its next step and reports it cancelled', async () => {
    const job = steppedJob(3);
    await start(job.work, { stopsAtStep: 'The file being read is finished first.' });
    await job.next();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(job.signal()!.aborted).toBe(true);
    expect(screen.getByRole('button', { name: 'Cancelling…' }).hasAttribute('disabled')).toBe(true);
    expect(screen.getByRole('status').textContent).toContain('The file being read is finished first.');

    // The step under way finishes; the next one is never started.
    await job.next();
    expect(job.steps).toEqual([1, 2]);
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByTestId('outcome').textContent).toBe('cancelled');
  });

  it('passes on a failure that was not a cancel, and takes the notice down', async () => {
    function Failing() {
      const job = useProgressJob();
      const [failure, setFailure] = useState('');
      const fail = async () => {
        throw new Error('disk full');
      };
      return (
        <>
          <button
            type="button"
            onClick={() => void job.run('Exporting', fail).catch((e: Error) => setFailure(e.message))}
          >
            Start
          </button>
          <ProgressNotice job={job} />
          <p data-testid="failure">{failure}</p>
        </>
      );
    }
    render(<Failing />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Start' })));
    expect(screen.getByTestId('failure').textContent).toBe('disk full');
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('cancels the job when its screen goes away', async () => {
    const job = steppedJob(2);
    const { unmount } = await start(job.work);
    expect(job.signal()!.aborted).toBe(false);
    unmount();
    expect(job.signal()!.aborted).toBe(true);
    await job.next();
    expect(job.steps).toEqual([1]);
  });
});
