/**
 * Word packages assembled in the tests from their XML parts, so every fixture shows what it holds.
 */
import JSZip from 'jszip';

const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const M = 'http://schemas.openxmlformats.org/officeDocument/2006/math';

const CONTENT_TYPES = `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>
</Types>`;

const ROOT_RELS = `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>`;

const DOCUMENT_RELS = `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>
</Relationships>`;

const escape = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** A text run. */
export const run = (text: string) => `<w:r><w:t xml:space="preserve">${escape(text)}</w:t></w:r>`;

/** A bold "Answer:" label and its value, as a paper writes the answer under a question. */
export const answerLine = (value: string) => `<w:r><w:rPr><w:b/></w:rPr><w:t>Answer:</w:t></w:r>${run(` ${value}`)}`;

/** A paragraph of runs (or raw inline XML), numbered with `list` {numId, ilvl} when given. */
export function paragraph(content: string, list?: { numId: number; ilvl?: number }, style?: string): string {
  const props = [
    style ? `<w:pStyle w:val="${style}"/>` : '',
    list ? `<w:numPr><w:ilvl w:val="${list.ilvl ?? 0}"/><w:numId w:val="${list.numId}"/></w:numPr>` : '',
  ].join('');
  const body = content.startsWith('<') ? content : run(content);
  return `<w:p>${props ? `<w:pPr>${props}</w:pPr>` : ''}${body}</w:p>`;
}

/** One abstract numbering's level. */
export const level = (ilvl: number, format: string, text: string, start = 1) =>
  `<w:lvl w:ilvl="${ilvl}"><w:start w:val="${start}"/><w:numFmt w:val="${format}"/><w:lvlText w:val="${text}"/></w:lvl>`;

/** numbering.xml of abstract numberings {id: levels} and instances {numId, abstractId, overrides}. */
export function numberingXml(
  abstracts: Record<number, string[]>,
  instances: { numId: number; abstractId: number; startOverrides?: Record<number, number> }[],
): string {
  const abstractXml = Object.entries(abstracts)
    .map(([id, levels]) => `<w:abstractNum w:abstractNumId="${id}">${levels.join('')}</w:abstractNum>`)
    .join('');
  const instanceXml = instances
    .map(
      ({ numId, abstractId, startOverrides = {} }) =>
        `<w:num w:numId="${numId}"><w:abstractNumId w:val="${abstractId}"/>${Object.entries(startOverrides)
          .map(([ilvl, n]) => `<w:lvlOverride w:ilvl="${ilvl}"><w:startOverride w:val="${n}"/></w:lvlOverride>`)
          .join('')}</w:num>`,
    )
    .join('');
  return `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:numbering xmlns:w="${W}">${abstractXml}${instanceXml}</w:numbering>`;
}

export const documentXml = (body: string) =>
  `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="${W}" xmlns:m="${M}"><w:body>${body}</w:body></w:document>`;

/** A .docx package of the paragraphs, with numbering.xml when given. */
export async function makeDocx(paragraphs: string[], numbering?: string): Promise<Uint8Array> {
  const zip = new JSZip();
  zip.file('[Content_Types].xml', CONTENT_TYPES);
  zip.file('_rels/.rels', ROOT_RELS);
  zip.file('word/document.xml', documentXml(paragraphs.join('')));
  if (numbering) {
    zip.file('word/_rels/document.xml.rels', DOCUMENT_RELS);
    zip.file('word/numbering.xml', numbering);
  }
  return zip.generateAsync({ type: 'uint8array' });
}

/** Word's equation markup around `inner`. */
export const equation = (inner: string) => `<m:oMath>${inner}</m:oMath>`;
export const mathRun = (text: string) => `<m:r><m:t>${escape(text)}</m:t></m:r>`;
export const superscript = (base: string, sup: string) =>
  `<m:sSup><m:sSupPr><m:ctrlPr/></m:sSupPr><m:e>${mathRun(base)}</m:e><m:sup>${mathRun(sup)}</m:sup></m:sSup>`;
export const fraction = (num: string, den: string) =>
  `<m:f><m:fPr><m:ctrlPr/></m:fPr><m:num>${mathRun(num)}</m:num><m:den>${mathRun(den)}</m:den></m:f>`;

/** A 300-question paper: a numbered list with lettered option paragraphs under each question. */
export function longPaperParagraphs(questions: number): { paragraphs: string[]; numbering: string } {
  const paragraphs: string[] = [paragraph('SECTION A: Objectives', undefined, 'Heading1')];
  for (let q = 0; q < questions; q += 1) {
    paragraphs.push(paragraph(`What is ${q} + ${q}?`, { numId: 1 }));
    for (let o = 0; o < 4; o += 1) paragraphs.push(paragraph(String(2 * q + o), { numId: 1, ilvl: 1 }));
    paragraphs.push(paragraph(answerLine('abcd'[q % 4])));
  }
  return {
    paragraphs,
    numbering: numberingXml({ 1: [level(0, 'decimal', '%1.'), level(1, 'lowerLetter', '%2.')] }, [
      { numId: 1, abstractId: 1 },
    ]),
  };
}
