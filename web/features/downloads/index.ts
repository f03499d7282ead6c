// What other areas use of the download centre. The queue itself sits in core (`@/core/ui/downloads`),
// so core helpers such as `downloadBase64Pdf` reach it too.
export { enqueueDownload } from '@/core/ui/downloads/downloadManager';
export type { EnqueueRequest } from '@/core/ui/downloads/types';
export { DownloadCenter } from './components/DownloadCenter';
