import { DocumentUploadError, uploadDocument } from '@/core/sync/pictures/uploadDocument';
import { pdfFileProblem } from '../utils/policies';

export const COULD_NOT_UPLOAD_PDF = 'Could not upload PDF';

/**
 * Checks a chosen file and sends it to the policy upload route. Answers the stored file's link and
 * name; throws an Error whose message is the one to show: the file's problem (before any request),
 * the server's message, or "Could not upload PDF".
 */
export async function uploadPolicyPdf(
  file: File,
  fetchImpl: typeof fetch = fetch,
): Promise<{ link: string; fileName: string }> {
  const problem = pdfFileProblem(file);
  if (problem) throw new Error(problem);
  try {
    const { link, fileName } = await uploadDocument('policyPdf', file, {
      failureMessage: COULD_NOT_UPLOAD_PDF,
      fetchImpl,
    });
    return { link, fileName };
  } catch (error) {
    if (error instanceof DocumentUploadError && error.code === 'refused') throw new Error(error.message);
    throw new Error(COULD_NOT_UPLOAD_PDF);
  }
}
