/** The picker's rules for a chosen picture file. */

const ALLOWED_EXTENSIONS = new Set(['png', 'jpg', 'jpeg']);
/** Files must be below 2 MiB. */
export const MAX_IMAGE_BYTES = 2 * 1024 * 1024;

/** The notice for a chosen file that cannot be used, or null when it can. */
export function imageFileProblem(file: File | null | undefined): string | null {
  if (!file) return 'Select an image.';
  const dot = file.name.lastIndexOf('.');
  const extension = dot === -1 ? '' : file.name.slice(dot + 1);
  if (!ALLOWED_EXTENSIONS.has(extension)) return 'Select a valid image.';
  if (file.size / 1_048_576 >= 2) return 'Image is too large.';
  return null;
}
