/**
 * The body of a reading worker: reads each file it is handed, one at a time, and posts what it
 * found or the bound the file passed. Runs only inside a worker thread (`lessonNoteReader.ts`).
 */
import { parentPort } from 'node:worker_threads';
import { DocumentBoundsError } from '@qen/contract';
import { readLessonNoteFile } from './lessonNoteReading.js';
import type { ReaderAnswer, ReaderTask } from './lessonNoteReader.js';

async function answer({ bytes, kind }: ReaderTask): Promise<ReaderAnswer> {
  try {
    return { reading: await readLessonNoteFile(bytes, kind) };
  } catch (error) {
    if (error instanceof DocumentBoundsError) return { refused: error.message };
    throw error;
  }
}

parentPort?.on('message', (task: ReaderTask) => {
  void answer(task).then((reply) => parentPort?.postMessage(reply));
});
