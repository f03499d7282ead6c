import { isLocalImageKey, resolveOfflineImage } from '@/core/sync/pictures/offlineImages';

/** The bytes of a blob as a base64 data address (no FileReader: the same code runs in Node). */
async function toDataUri(blob: Blob): Promise<string> {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return `data:${blob.type || 'application/octet-stream'};base64,${btoa(binary)}`;
}

/**
 * A picture as a data address, for a document that must carry it inside (a PDF): a key of a picture
 * kept on this computer while offline is read from that store, anything else is fetched from its
 * address. Null for no picture, a missing local one, or any failure, so the document is built
 * without it.
 */
export async function resolveImageDataUri(image: unknown): Promise<string | null> {
  if (typeof image !== 'string' || image.trim() === '') return null;
  let localAddress: string | null = null;
  try {
    if (isLocalImageKey(image)) {
      localAddress = await resolveOfflineImage(image);
      if (!localAddress) return null;
    }
    const response = await fetch(localAddress ?? image);
    if (!response.ok) throw new Error(`The picture answered ${response.status}.`);
    return await toDataUri(await response.blob());
  } catch (error) {
    console.warn('[resolveImageDataUri] failed to resolve image:', error);
    return null;
  } finally {
    if (localAddress) URL.revokeObjectURL(localAddress);
  }
}
