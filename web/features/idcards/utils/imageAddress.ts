/** Which picture addresses a card may load, and the reduced form the image service can send. */

/** The address when it is a web or inline picture address; anything else (ftp, a relative path, script) is none. */
export function safeImageUrl(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  return /^(https?:\/\/|data:image\/)/i.test(value) ? value : null;
}

// The image service's upload path, then a version segment ("v" and digits) and the rest.
const UPLOAD_PATH = /^(https?:\/\/res\.cloudinary\.com\/[^/]+\/image\/upload\/)(v\d+\/.+)$/i;

/**
 * The address with the service's "limit to this size" step before the version, so it sends the
 * picture already reduced; any other address is returned unchanged.
 */
export function reducedImageUrl(url: string, maxSide: number): string {
  const match = UPLOAD_PATH.exec(url);
  if (!match) return url;
  return `${match[1]}c_limit,w_${maxSide},h_${maxSide}/${match[2]}`;
}
