// What other areas use of the download manager.
export { enqueueDownload } from './downloadManager';
export type { EnqueueRequest } from './types';
export { DownloadCenter } from './components/DownloadCenter';
