/**
 * Saves a generated file inside the desktop shell: the save dialog, the
 * write, then the desktop notice. Loaded on first use, so pages that never
 * save a file do not carry it.
 */
import { saveDialog, sendNotification, writeFile } from '@/core/native/services';
import { SAVE_DIALOG_CANCELLED, type DownloadItem } from './types';

export async function desktopSaveBlob(item: Pick<DownloadItem, 'blob' | 'fileName'>): Promise<void> {
  try {
    const path = await saveDialog({ defaultPath: item.fileName });
    if (!path) throw new Error(SAVE_DIALOG_CANCELLED);
    await writeFile(path, item.blob ?? new Blob([]));
  } catch (error) {
    console.error('[desktopSaveBlob]', error);
    throw error;
  }
  // The file is saved; a notice that cannot be shown does not make it a failure.
  try {
    await sendNotification('Download complete', item.fileName);
  } catch (error) {
    console.error('[desktopSaveBlob] notification failed:', error);
  }
}
