import type { DocumentProps } from '@react-pdf/renderer';
import { useCallback, useRef, useState, type ReactElement } from 'react';
import { renderReactPdf, type ReactPdf } from '../documents/reactPdf';
import { enqueueDownload } from '../downloads/downloadManager';
import { useNoticeDispatch } from '../notices/noticeHooks';
import { notify, resetNotification, setNotification } from '../notices/notificationSlice';

/**
 * A PDF laid out with React components, built when it is downloaded: it receives the library, so
 * a screen that offers a PDF loads none of it until the file is asked for.
 */
export type PdfDocument = (pdf: ReactPdf) => ReactElement<DocumentProps>;

/** What a PDF button shows while it builds its file, and when the build fails. */
export interface PdfDownloadTexts {
  /** The loading notice drawn while the file is built. */
  building: string;
  /** The error notice of a failed build. */
  failed: string;
  /** The console prefix of a failed build. */
  logPrefix: string;
}

/** The document's file as a PDF blob. */
export async function renderPdfBlob(document: PdfDocument): Promise<Blob> {
  const bytes = await renderReactPdf(document);
  return new Blob([bytes as BlobPart], { type: 'application/pdf' });
}

/** Resolves after the browser has drawn a frame and run what was queued behind it. */
async function afterPaint(): Promise<void> {
  await new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));
  await new Promise<void>((resolve) => setTimeout(resolve, 0));
}

/**
 * Builds a PDF and hands it to the download centre, one file at a time: a second press while one is
 * being built does nothing. The loading notice is drawn before the build starts, since the build
 * holds the page's thread; it is withdrawn on success and replaced by the error on failure.
 */
export function usePdfDownload(texts: PdfDownloadTexts) {
  const dispatch = useNoticeDispatch();
  // The flag, not the state, guards: two presses in one frame both see the state not yet busy.
  const building = useRef(false);
  const [busy, setBusy] = useState(false);
  const { building: buildingText, failed, logPrefix } = texts;

  const download = useCallback(
    async (document: PdfDocument | null | undefined, fileName: string): Promise<boolean> => {
      if (!document || building.current) return false;
      building.current = true;
      setBusy(true);
      dispatch(setNotification(notify('loading', buildingText)));
      try {
        await afterPaint();
        enqueueDownload({ blob: await renderPdfBlob(document), fileName });
        dispatch(resetNotification());
        return true;
      } catch (error) {
        console.error(logPrefix, error);
        dispatch(setNotification(notify('error', failed)));
        return false;
      } finally {
        building.current = false;
        setBusy(false);
      }
    },
    [buildingText, dispatch, failed, logPrefix],
  );

  return { busy, download };
}
