/**
 * Questions out of Word (.docx) files. Word's lettered and roman list numbers and its equations
 * would be lost in the conversion to HTML, so the package's main document is rewritten first:
 * those numbers are written into the text ("a. ", "(ii) ") and equations become inline-math
 * tokens or plain text. The HTML is then read by the structured reader; a document without usable
 * structure is read as text.
 */
import JSZip from 'jszip';
import { checkZipDocument } from '@/core/ui/documents/documentBounds';
import { formulaToken, tokenizeScripts } from './inlineMathToken';
import { finishImport, normalizeImport, type QuestionImportResult } from './importModel';
import { readStructuredHtml, type StructuredRead } from './structuredReader';
import { escapeText, importQuestionsFromText } from './textImport';
import { attributeOf, formulaLatex, formulaPlainText, hasFormulaStructure, readFormulaTree } from './wordMath';

export const WORD_FALLBACK_WARNING = 'No Word heading/list structure was detected — fell back to bracketed-tag format.';

type DocxBytes = ArrayBuffer | Uint8Array;

/** Node's Buffer (mammoth and JSZip read it as such); the page hands over plain byte arrays. */
const isNodeBuffer = (bytes: DocxBytes): boolean => typeof (bytes as { readUInt8?: unknown }).readUInt8 === 'function';

// ---------------------------------------------------------------------------------------------
// Numbering

interface NumberingLevel {
  format: string;
  text: string;
  start: number;
}

interface NumberingInstance {
  levels: Map<string, NumberingLevel>;
  startOverrides: Map<string, number>;
}

/** A whole number from an attribute; 1 when missing, not a number or 0. */
function startNumber(value: string | null): number {
  const n = value === null ? NaN : parseInt(value, 10);
  return Number.isNaN(n) || n === 0 ? 1 : n;
}

/** The value of attribute `name` on the first `element` inside `xml`, or null. */
function valueOf(xml: string, element: string, name = 'w:val'): string | null {
  const tag = new RegExp(`<${element}(?=[\\s/>])([^>]*)>`).exec(xml);
  return tag ? attributeOf(tag[1], name) : null;
}

/** The numbering instances of numbering.xml, by w:numId. */
export function readNumbering(xml: string): Map<string, NumberingInstance> {
  const abstracts = new Map<string, Map<string, NumberingLevel>>();
  for (const abstract of xml.matchAll(/<w:abstractNum(?=[\s>])([^>]*)>([\s\S]*?)<\/w:abstractNum>/g)) {
    const levels = new Map<string, NumberingLevel>();
    for (const level of abstract[2].matchAll(/<w:lvl(?=[\s>])([^>]*)>([\s\S]*?)<\/w:lvl>/g)) {
      const ilvl = attributeOf(level[1], 'w:ilvl') ?? '0';
      levels.set(ilvl, {
        format: valueOf(level[2], 'w:numFmt') ?? 'decimal',
        text: valueOf(level[2], 'w:lvlText') ?? `%${Number(ilvl) + 1}.`,
        start: startNumber(valueOf(level[2], 'w:start')),
      });
    }
    const id = attributeOf(abstract[1], 'w:abstractNumId');
    if (id !== null) abstracts.set(id, levels);
  }
  const instances = new Map<string, NumberingInstance>();
  for (const num of xml.matchAll(/<w:num(?=[\s>])([^>]*)>([\s\S]*?)<\/w:num>/g)) {
    const id = attributeOf(num[1], 'w:numId');
    const levels = abstracts.get(valueOf(num[2], 'w:abstractNumId') ?? '');
    if (id === null || !levels) continue;
    const startOverrides = new Map<string, number>();
    for (const override of num[2].matchAll(/<w:lvlOverride(?=[\s>])([^>]*)>([\s\S]*?)<\/w:lvlOverride>/g)) {
      const start = valueOf(override[2], 'w:startOverride');
      if (start !== null) startOverrides.set(attributeOf(override[1], 'w:ilvl') ?? '0', startNumber(start));
    }
    instances.set(id, { levels, startOverrides });
  }
  return instances;
}

function letters(n: number): string {
  let value = Math.max(1, n);
  let text = '';
  while (value > 0) {
    value -= 1;
    text = String.fromCharCode(97 + (value % 26)) + text;
    value = Math.floor(value / 26);
  }
  return text;
}

const ROMAN: ReadonlyArray<[number, string]> = [
  [1000, 'm'],
  [900, 'cm'],
  [500, 'd'],
  [400, 'cd'],
  [100, 'c'],
  [90, 'xc'],
  [50, 'l'],
  [40, 'xl'],
  [10, 'x'],
  [9, 'ix'],
  [5, 'v'],
  [4, 'iv'],
  [1, 'i'],
];

function roman(n: number): string {
  let value = Math.max(1, n);
  let text = '';
  for (const [worth, digits] of ROMAN) {
    while (value >= worth) {
      text += digits;
      value -= worth;
    }
  }
  return text;
}

/** A list number in one of Word's formats; unknown formats write the decimal number. */
export function formatListNumber(n: number, format: string): string {
  switch (format) {
    case 'lowerLetter':
      return letters(n);
    case 'upperLetter':
      return letters(n).toUpperCase();
    case 'lowerRoman':
      return roman(n);
    case 'upperRoman':
      return roman(n).toUpperCase();
    case 'bullet':
    case 'none':
      return '';
    default:
      return String(n);
  }
}

const WRITTEN_FORMATS = new Set(['lowerLetter', 'upperLetter', 'lowerRoman', 'upperRoman']);

const textRun = (text: string) => `<w:r><w:t xml:space="preserve">${escapeText(text)}</w:t></w:r>`;

/** The end of the paragraph-properties block opening at `from`, past its "</w:pPr>", or -1. */
function propertiesBlockEnd(xml: string, from: number): number {
  const tags = /<w:pPr(?=[\s>])[^>]*?(\/?)>|<\/w:pPr>/g;
  tags.lastIndex = from;
  let depth = 0;
  for (let m = tags.exec(xml); m; m = tags.exec(xml)) {
    if (m[0] === '</w:pPr>') {
      depth -= 1;
      if (depth === 0) return m.index + m[0].length;
    } else if (m[1] !== '/') {
      depth += 1;
    }
  }
  return -1;
}

/** The block with tracked changes blanked out, same length, so positions stay those of the block. */
const withoutTrackedChanges = (block: string) =>
  block.replace(/<w:pPrChange(?=[\s>])[\s\S]*?<\/w:pPrChange>/g, (change) => ' '.repeat(change.length));

/** document.xml with lettered and roman list numbers written into the paragraphs' text. */
export function writeListNumbers(xml: string, instances: ReadonlyMap<string, NumberingInstance>): string {
  const counters = new Map<string, Map<number, number>>();
  const out: string[] = [];
  let copied = 0;
  for (let open = xml.indexOf('<w:pPr>'); open >= 0; open = xml.indexOf('<w:pPr>', copied)) {
    const end = propertiesBlockEnd(xml, open);
    if (end < 0) break;
    const block = xml.slice(open, end);
    out.push(xml.slice(copied, open));
    copied = end;
    const numPr = /<w:numPr>[\s\S]*?<\/w:numPr>/.exec(withoutTrackedChanges(block));
    const instanceId = numPr && valueOf(numPr[0], 'w:numId');
    const levelId = numPr ? (valueOf(numPr[0], 'w:ilvl') ?? '0') : '0';
    const instance = instanceId !== null && instanceId !== undefined ? instances.get(instanceId) : undefined;
    const level = instance?.levels.get(levelId);
    if (!numPr || !instance || !level || !/^\d+$/.test(levelId)) {
      out.push(block);
      continue;
    }
    const depth = Number(levelId);
    const count = counters.get(instanceId!) ?? new Map<number, number>();
    counters.set(instanceId!, count);
    for (const deeper of [...count.keys()]) if (deeper > depth) count.delete(deeper);
    const levelStart = (d: number) =>
      instance.startOverrides.get(String(d)) ?? instance.levels.get(String(d))?.start ?? 1;
    count.set(depth, count.has(depth) ? count.get(depth)! + 1 : levelStart(depth));
    if (!WRITTEN_FORMATS.has(level.format)) {
      out.push(block);
      continue;
    }
    const marker = level.text.replace(/%(\d)/g, (_, d: string) => {
      const at = Number(d) - 1;
      const format = instance.levels.get(String(at))?.format ?? 'decimal';
      return formatListNumber(count.get(at) ?? levelStart(at), format);
    });
    out.push(block.slice(0, numPr.index) + block.slice(numPr.index + numPr[0].length));
    out.push(textRun(`${marker.trim()} `));
  }
  out.push(xml.slice(copied));
  return out.join('');
}

// ---------------------------------------------------------------------------------------------
// Equations

/** An equation as the run that stands for it: a formula token, its plain text, or nothing. */
function equationRun(xml: string): string {
  const tree = readFormulaTree(xml);
  const text = formulaPlainText(tree);
  if (text === '') return '';
  return textRun(hasFormulaStructure(tree) ? formulaToken(formulaLatex(tree), text) : text);
}

/** document.xml with every Word equation turned into one text run, in the line. */
export function replaceEquations(xml: string): string {
  return xml
    .replace(/<m:oMathPara(?=[\s>])[\s\S]*?<\/m:oMathPara>/g, equationRun)
    .replace(/<m:oMath(?=[\s>])[\s\S]*?<\/m:oMath>/g, equationRun);
}

// ---------------------------------------------------------------------------------------------
// The package

/** The package with list numbers and equations written into its text; the bytes themselves when nothing changed or it cannot be read. */
export async function prepareDocxForImport(bytes: DocxBytes): Promise<DocxBytes> {
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch {
    return bytes;
  }
  const main = zip.file('word/document.xml');
  if (!main) return bytes;
  const original = await main.async('string');
  let xml = replaceEquations(original);
  const numbering = zip.file('word/numbering.xml');
  if (numbering) xml = writeListNumbers(xml, readNumbering(await numbering.async('string')));
  if (xml === original) return bytes;
  zip.file('word/document.xml', xml);
  return isNodeBuffer(bytes) ? zip.generateAsync({ type: 'nodebuffer' }) : zip.generateAsync({ type: 'arraybuffer' });
}

type Mammoth = typeof import('mammoth');

async function loadMammoth(): Promise<Mammoth> {
  const lib = (await import('mammoth')) as Mammoth & { default?: Mammoth };
  return lib.default ?? lib;
}

function mammothInput(bytes: DocxBytes): Parameters<Mammoth['convertToHtml']>[0] {
  if (isNodeBuffer(bytes)) return { buffer: bytes as never };
  return { arrayBuffer: bytes as ArrayBuffer, buffer: bytes as never } as never;
}

/** The structured reading of the document's HTML, with mammoth's messages about the conversion. */
export async function readWordHtml(bytes: DocxBytes): Promise<StructuredRead & { messages: string[] }> {
  const mammoth = await loadMammoth();
  const converted = await mammoth.convertToHtml(mammothInput(bytes));
  return {
    ...readStructuredHtml(tokenizeScripts(converted.value)),
    messages: converted.messages.map((m) => m.message),
  };
}

/**
 * The questions of a Word file: by its structure, else by its text. Fails with mammoth's message
 * when it is no Word file, and with a `DocumentBoundsError` past the reading bounds.
 */
export async function importQuestionsFromDocx(bytes: DocxBytes): Promise<QuestionImportResult> {
  checkZipDocument(bytes);
  const prepared = await prepareDocxForImport(bytes);
  const read = await readWordHtml(prepared);
  if (read.accepted) return finishImport(normalizeImport({ sections: read.sections, sourceTier: 1, warnings: [] }));
  const mammoth = await loadMammoth();
  const raw = await mammoth.extractRawText(mammothInput(prepared));
  return importQuestionsFromText(raw.value, [WORD_FALLBACK_WARNING]);
}
