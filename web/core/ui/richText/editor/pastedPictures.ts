/** Pictures pasted or dropped into the editor, kept in the text itself as data: addresses. */

/** HTML that came from Word or Google Docs and needs the Office clean-up. */
const OFFICE_HTML = /urn:schemas-microsoft-com|class\s*=\s*["']?Mso|mso-|docs-internal-guid/i;

export function isOfficeHtml(html: string): boolean {
  return OFFICE_HTML.test(html);
}

/** The notice for pictures or equations the clean-up had to leave out. */
export function droppedPicturesNotice(count: number): string {
  const tail = "couldn't be pasted. Add pictures with the image button and retype equations with the maths button.";
  return count === 1 ? `A picture or equation from Word ${tail}` : `${count} pictures or equations from Word ${tail}`;
}

export const NO_PICTURES_HERE = "Pictures can't be added here.";

/** The picture files among pasted or dropped files; an empty file is no picture. */
export function pictureFiles(files: FileList | readonly File[] | null | undefined): File[] {
  return Array.from(files ?? []).filter((file) => file.type.startsWith('image/') && file.size > 0);
}

/**
 * Reads a picture into a data: address. An object URL would die with the page, leaving a broken
 * picture in the saved text after a reload and on every other computer.
 */
export function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('The picture could not be read.'));
    reader.readAsDataURL(file);
  });
}
