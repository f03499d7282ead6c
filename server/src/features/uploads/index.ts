export type { UploadStore } from './uploadStore.js';
