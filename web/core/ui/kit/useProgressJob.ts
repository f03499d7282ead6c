import { useCallback, useEffect, useRef, useState } from 'react';

/** How far a job has got: `done` of `total` steps; no total draws a bar that only says "busy". */
export interface JobProgress {
  done: number;
  total?: number;
}

/** What a long job receives: the signal that says it was cancelled, and where to report its progress. */
export interface JobContext {
  signal: AbortSignal;
  report(progress: JobProgress): void;
}

/** Thrown by `stopIfCancelled`, so a job leaves its remaining steps the way any failure would. */
export class JobCancelledError extends Error {
  readonly code = 'JOB_CANCELLED';
  constructor() {
    super('Cancelled.');
    this.name = 'JobCancelledError';
  }
}

/** Ends a job at a step boundary once it has been cancelled. */
export function stopIfCancelled(signal: AbortSignal): void {
  if (signal.aborted) throw new JobCancelledError();
}

/** A job that ended on its own gives its value; a cancelled one gives nothing. */
export type JobOutcome<T> = { cancelled: false; value: T } | { cancelled: true };

export interface JobOptions {
  /**
   * For a job that cannot stop part-way (a native command, a file being written): what the
   * notice says once "Cancel" is pressed, while the current step finishes.
   */
  stopsAtStep?: string;
}

/** The running job as its notice draws it. */
export interface RunningJob {
  label: string;
  progress: JobProgress | null;
  cancelling: boolean;
  stopsAtStep?: string;
  /** What had focus when the job started, for the notice to give it back to. */
  startedFrom: Element | null;
}

export interface ProgressJob {
  /** The job now running, or null. */
  current: RunningJob | null;
  /**
   * Runs `work` with a fresh signal. Resolves `{ cancelled: true }` when the job failed after a
   * cancel (it stopped at a step boundary), its value when it ran to its end; other failures are thrown.
   */
  run<T>(label: string, work: (job: JobContext) => Promise<T>, options?: JobOptions): Promise<JobOutcome<T>>;
  cancel(): void;
}

/** One long job at a time for a screen, with its progress and its cancel; leaving the screen cancels it. */
export function useProgressJob(): ProgressJob {
  const [current, setCurrent] = useState<RunningJob | null>(null);
  const controller = useRef<AbortController | null>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      controller.current?.abort();
    };
  }, []);

  const update = useCallback((change: (job: RunningJob) => RunningJob) => {
    if (mounted.current) setCurrent((job) => (job ? change(job) : job));
  }, []);

  const run = useCallback(
    async <T>(label: string, work: (job: JobContext) => Promise<T>, options: JobOptions = {}) => {
      controller.current?.abort();
      const own = new AbortController();
      controller.current = own;
      setCurrent({
        label,
        progress: null,
        cancelling: false,
        stopsAtStep: options.stopsAtStep,
        startedFrom: globalThis.document?.activeElement ?? null,
      });
      const report = (progress: JobProgress) => {
        if (controller.current === own) update((job) => ({ ...job, progress }));
      };
      try {
        // A job that finished its last step despite a cancel is done: what it wrote is whole and kept.
        return { cancelled: false, value: await work({ signal: own.signal, report }) } as const;
      } catch (error) {
        if (own.signal.aborted) return { cancelled: true } as const;
        throw error;
      } finally {
        if (controller.current === own) {
          controller.current = null;
          if (mounted.current) setCurrent(null);
        }
      }
    },
    [update],
  ) as ProgressJob['run'];

  const cancel = useCallback(() => {
    controller.current?.abort();
    update((job) => ({ ...job, cancelling: true }));
  }, [update]);

  return { current, run, cancel };
}
