// A reading worker starts here. The readers are plain JavaScript: loaded before the TypeScript
// loader (tsx) is registered, they skip its transform, which took seconds for pdf.js. Then the
// server's own TypeScript loads the way the server itself runs, and the worker says it is ready.
import { parentPort } from 'node:worker_threads';
import { register } from 'tsx/esm/api';

await Promise.all([import('pdfjs-dist/legacy/build/pdf.mjs'), import('mammoth')]);
register();
await import('./lessonNoteWorker.ts');
parentPort.postMessage({ ready: true });
