/**
 * Reading uploaded lesson-note files away from the request thread. Each file is read in a worker
 * thread of its own with a heap limit and a time limit, and only a few at once, so a file built to
 * unpack into gigabytes or to keep a parser busy costs that worker alone: it is refused with a
 * message and the server keeps answering everyone else.
 */
import { Worker } from 'node:worker_threads';
import { DOCUMENT_READING_BOUNDS, DocumentBoundsError } from '@qen/contract';
import type { LessonNoteText } from './lessonNoteReading.js';

/** What a reading worker is handed: one file. */
export interface ReaderTask {
  bytes: Uint8Array;
  kind: string;
}

/** What a reading worker posts: the reading, or the bound the file passed. */
export type ReaderAnswer = { reading: LessonNoteText } | { refused: string };

/** Readers at once; more files wait their turn. */
const MAX_READERS = 2;
/** Files waiting beyond those; more are turned away until the queue moves. */
const MAX_WAITING = 8;
/** The heap a reading worker may grow to; the server's own heap is untouched by it. */
const WORKER_HEAP_MB = 384;

export const READING_BUSY_MESSAGE = 'The server is busy reading other files. Try again in a minute.';
export const READING_SLOW_MESSAGE = 'Reading the file took too long, so it was stopped. Try a smaller file.';
export const READING_MEMORY_MESSAGE = 'The file needs too much memory to read. Try a smaller file.';

/** Thrown when the readers are all busy and the queue is full: the upload may be tried again later. */
export class ReadersBusyError extends Error {
  constructor() {
    super(READING_BUSY_MESSAGE);
    this.name = 'ReadersBusyError';
  }
}

export interface ReaderOptions {
  /** The worker's entry; tests start one that never answers. */
  entry?: URL;
  timeLimitMs?: number;
}

const WORKER_ENTRY = new URL('./lessonNoteWorker.mjs', import.meta.url);

let running = 0;
const waiting: Array<() => void> = [];
/**
 * Workers that finished a file and wait for the next, by entry. Kept rather than started per file:
 * loading the PDF and Word readers takes seconds. A worker stopped at a limit is never kept.
 */
const idle = new Map<string, Worker[]>();

/** Waits for a free reader; throws `ReadersBusyError` when too many files already wait. */
async function takeReader(): Promise<void> {
  if (running < MAX_READERS) {
    running += 1;
    return;
  }
  if (waiting.length >= MAX_WAITING) throw new ReadersBusyError();
  // The reader that finishes hands its place over directly, so `running` stays counted.
  await new Promise<void>((resolve) => waiting.push(resolve));
}

function releaseReader(): void {
  const next = waiting.shift();
  if (next) next();
  else running -= 1;
}

/** What a worker posts once it has loaded its readers, before any file. */
const isReady = (message: unknown) => (message as { ready?: boolean } | null)?.ready === true;

/** A new reading worker, once it has loaded its readers; rejects when it fails to start. */
function startWorker(entry: URL, pool: Worker[]): Promise<Worker> {
  // Not the server's own loader flags: the entry registers the TypeScript loader itself, after the
  // plain JavaScript readers are in.
  const worker = new Worker(entry, { execArgv: [], resourceLimits: { maxOldGenerationSizeMb: WORKER_HEAP_MB } });
  // An idle reader never keeps the process alive, and one that stops is never handed a file.
  worker.unref();
  worker.once('exit', () => {
    const at = pool.indexOf(worker);
    if (at >= 0) pool.splice(at, 1);
  });
  return new Promise((resolve, reject) => {
    const onMessage = (message: unknown) => {
      if (!isReady(message)) return;
      worker.off('message', onMessage).off('error', onFailure).off('exit', onFailure);
      resolve(worker);
    };
    const onFailure = (problem: unknown) => {
      worker.off('message', onMessage).off('error', onFailure).off('exit', onFailure);
      void worker.terminate();
      reject(problem instanceof Error ? problem : new Error(`The reading worker stopped (exit code ${problem}).`));
    };
    worker.on('message', onMessage).on('error', onFailure).on('exit', onFailure);
  });
}

/**
 * Hands one file to a reading worker, stopping the worker at the time limit or when it runs out of
 * heap. The time counts from the hand-over: starting a worker (loading pdf.js) is not the file's doing.
 */
async function runTask(task: ReaderTask, entry: URL, timeLimitMs: number): Promise<LessonNoteText> {
  const pool = idle.get(entry.href) ?? [];
  idle.set(entry.href, pool);
  const worker = pool.pop() ?? (await startWorker(entry, pool));
  return new Promise((resolve, reject) => {
    const onMessage = (answer: ReaderAnswer) =>
      settle(true, () =>
        'refused' in answer ? reject(new DocumentBoundsError(answer.refused)) : resolve(answer.reading),
      );
    const onError = (error: Error & { code?: string }) =>
      settle(false, () =>
        reject(error.code === 'ERR_WORKER_OUT_OF_MEMORY' ? new DocumentBoundsError(READING_MEMORY_MESSAGE) : error),
      );
    const onExit = (code: number) =>
      settle(false, () => reject(new Error(`The reading worker stopped (exit code ${code}).`)));
    const timer = setTimeout(
      () => settle(false, () => reject(new DocumentBoundsError(READING_SLOW_MESSAGE))),
      timeLimitMs,
    );
    function settle(keep: boolean, outcome: () => void) {
      clearTimeout(timer);
      worker.off('message', onMessage).off('error', onError).off('exit', onExit);
      if (keep) pool.push(worker);
      else void worker.terminate();
      outcome();
    }
    worker.on('message', onMessage).on('error', onError).on('exit', onExit);
    worker.postMessage(task);
  });
}

/**
 * Reads an uploaded lesson-note file (`readLessonNoteFile`) in a worker thread. Rejects with a
 * `DocumentBoundsError` when the file passes a reading bound, the time limit or the worker's heap,
 * and with `ReadersBusyError` when too many files are being read already.
 */
export async function readLessonNoteFileOffThread(
  bytes: Uint8Array,
  kind: string,
  options: ReaderOptions = {},
): Promise<LessonNoteText> {
  await takeReader();
  try {
    return await runTask(
      { bytes, kind },
      options.entry ?? WORKER_ENTRY,
      options.timeLimitMs ?? DOCUMENT_READING_BOUNDS.maxReadingMs,
    );
  } finally {
    releaseReader();
  }
}
