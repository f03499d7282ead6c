// Runs in every end-to-end file: a failed test prints what its pages were still doing, which a
// timeout alone does not tell (a call never answered, a notice other than the one awaited).
import { afterEach } from 'vitest';
import { describeClockedPages } from './pageClock';

afterEach(async (context) => {
  if (context.task.result?.state !== 'fail') return;
  for (const page of await describeClockedPages(context.task.file.filepath)) console.error(`[page at failure] ${page}`);
});
