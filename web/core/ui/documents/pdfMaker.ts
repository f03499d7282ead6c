import type { TDocumentDefinitions } from 'pdfmake/interfaces';

type PdfMake = typeof import('pdfmake/build/pdfmake');

let pdfMake: Promise<PdfMake> | null = null;

/** pdfmake with its Roboto fonts, loaded with the first document a screen makes. */
function loadPdfMake(): Promise<PdfMake> {
  pdfMake ??= Promise.all([import('pdfmake/build/pdfmake'), import('pdfmake/build/vfs_fonts')]).then(([lib, fonts]) => {
    // A CommonJS bundle: its one export, the maker, arrives as the default.
    const maker = (lib as unknown as { default: PdfMake }).default;
    maker.addVirtualFileSystem(fonts.default);
    // Pictures and fonts come inline (data: addresses or the embedded files), never from a server.
    maker.setUrlAccessPolicy(() => false);
    return maker;
  });
  return pdfMake;
}

/**
 * Makes a PDF from a pdfmake document definition (tables, columns, page headers: reports, receipts,
 * lists). The text is the caller's own data, laid out by pdfmake: nothing in it is read as markup.
 */
export async function makePdf(definition: TDocumentDefinitions): Promise<Uint8Array> {
  const maker = await loadPdfMake();
  const buffer = await maker.createPdf(definition).getBuffer();
  return new Uint8Array(buffer);
}
