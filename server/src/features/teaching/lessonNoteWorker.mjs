// A reading worker starts here: it loads the server's TypeScript the way the server itself runs
// (tsx), then hands over to the reader.
import { register } from 'tsx/esm/api';

register();
await import('./lessonNoteWorker.ts');
