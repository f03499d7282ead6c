/**
 * Questions out of plain text and PDF files. A text is read three ways, most exact first: as
 * tagged question text, as an ordinary numbered paper (rewritten into HTML for the structured
 * reader), and as loose "Q1." / "ANSWER:" keyword lines. A PDF's text is pulled page by page with
 * small raised or lowered glyphs kept as superscripts and subscripts, then read the same way.
 */
import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import type { TextItem } from 'pdfjs-dist/types/src/display/api';
import { textBudget } from '@/core/ui/documents/documentBounds';
import { loadPdfDocument, pageTextItems, type PdfBuilds } from '@/core/ui/documents/pdfViewer';
import { scriptToken, type ScriptKind } from './inlineMathToken';
import {
  finalizeImportedSections,
  finishImport,
  isImportAccepted,
  newParsedQuestion,
  newParsedSection,
  normalizeImport,
  parseSectionHeader,
  setQuestionField,
  type ParsedQuestion,
  type ParsedSection,
  type QuestionField,
  type QuestionImportResult,
} from './importModel';
import { optionMarkers } from './optionText';
import {
  ELECTIVE_INSTRUCTION,
  HEADER_FIELD_LINE,
  INSTRUCTIONS_LINE,
  NOISE_LINE,
  OPTION_START,
  SECTION_KIND_HEADING,
  readStructuredHtml,
} from './structuredReader';
import { parseTaggedQuestionText } from './taggedQuestionText';

export const NUMBERING_WARNING = 'Questions were read from their numbering (1., 2., …) and lettered options.';
export const KEYWORD_WARNING =
  'Bracketed-tag markers were not found or were too unreliable — fell back to the loosest plain-keyword format.';
export const PDF_WITHOUT_TEXT_MESSAGE = 'This PDF has no text to read (it may be a scan). Use a Word file instead.';
export const DOCUMENT_UNREADABLE_MESSAGE = 'Could not read this document.';

// ---------------------------------------------------------------------------------------------
// Numbered paper text

/** "(12) text", "12. text", "12) text"; "3.5 kg" is no question number. Number in group 1 or 2. */
const QUESTION_NUMBER_LINE = /^(?:\((\d{1,3})\)|(\d{1,3})[.)](?!\d))\s*(\S[\s\S]*)$/;
const ROMAN_SUBPART_LINE = /^\(?(?:i|ii|iii|iv|v|vi|vii|viii|ix|x)[.)]\)?\s/i;
const PAPER_LABEL_LINE =
  /^(correct answer|answer|ans|key|points|marks|mark|topic|difficulty|explanation|rubric)\s*[:.-]\s*([\s\S]*)$/i;
const PAPER_LABEL_NAMES: Readonly<Record<string, string>> = {
  'correct answer': 'Answer',
  answer: 'Answer',
  ans: 'Answer',
  key: 'Answer',
  points: 'Points',
  mark: 'Points',
  marks: 'Points',
  topic: 'Topic',
  difficulty: 'Difficulty',
  explanation: 'Explanation',
  rubric: 'Rubric',
};
const PART_LINE = /^(?:section|part)\b/i;
const LINE_END = /\r?\n/;
const MATH_ALPHANUMERIC = /[\u{1D400}-\u{1D7FF}]/gu;
const FRACTION = /(\d+)\s*\u2044\s*(\d+)/g;

const isSectionBreak = (line: string) =>
  (PART_LINE.test(line) && line.length < 80) ||
  SECTION_KIND_HEADING.test(line) ||
  ELECTIVE_INSTRUCTION.test(line) ||
  INSTRUCTIONS_LINE.test(line) ||
  HEADER_FIELD_LINE.test(line);

type PaperItem = { kind: 'li' | 'p'; text: string } | { kind: 'label'; name: string; text: string };

/** Text escaped for HTML or XML element content. */
export const escapeText = (text: string) =>
  text.replace(/[&<>]/g, (c) => (c === '&' ? '&amp;' : c === '<' ? '&lt;' : '&gt;'));

function cleanLine(raw: string): string {
  return raw
    .replace(MATH_ALPHANUMERIC, (c) => c.normalize('NFKC'))
    .replace(FRACTION, '$1/$2')
    .replace(/\s+/g, ' ')
    .trim();
}

/** A line joined on: hyphenated line ends ("photo-" + "synthesis") join without a space. */
const appended = (text: string, line: string) => (text.endsWith('-') ? text + line : `${text} ${line}`);

/** The letter's place (a is 0) of a line opening with an option marker. */
function optionLetterPlace(line: string): number {
  return line.replace(/^\(/, '').toLowerCase().charCodeAt(0) - 97;
}

/**
 * An ordinary exam paper's text as HTML for the structured reader: accepted question numbers
 * become list items, answer/points/… lines bold labels, the rest paragraphs. A number counts
 * when it is 1 or follows the last accepted one by at most 3, so stray numbers in a question's
 * text do not start questions.
 */
export function numberedPaperToHtml(text: string): { html: string; numbered: number } {
  const items: PaperItem[] = [];
  let current: PaperItem | null = null;
  let last = 0;
  let numbered = 0;
  for (const raw of text.split(LINE_END)) {
    const line = cleanLine(raw);
    if (line === '' || NOISE_LINE.test(line)) continue;
    const label = PAPER_LABEL_LINE.exec(line);
    if (label) {
      items.push({ kind: 'label', name: PAPER_LABEL_NAMES[label[1].toLowerCase()], text: label[2].trim() });
      current = null;
      continue;
    }
    if (isSectionBreak(line)) {
      items.push({ kind: 'p', text: line });
      current = null;
      continue;
    }
    const numberedLine = QUESTION_NUMBER_LINE.exec(line);
    if (numberedLine) {
      const n = Number(numberedLine[1] ?? numberedLine[2]);
      if (n === 1 || (n > last && n <= last + 3)) {
        current = { kind: 'li', text: numberedLine[3] };
        items.push(current);
        last = n;
        numbered += 1;
        continue;
      }
    }
    const option = OPTION_START.test(line);
    if (option && current) {
      const markers = optionMarkers(current.text);
      const lastMarker = markers[markers.length - 1];
      if (lastMarker && lastMarker.place === optionLetterPlace(line) - 1) {
        current.text = appended(current.text, line);
        continue;
      }
    }
    if (option || ROMAN_SUBPART_LINE.test(line) || !current) {
      current = { kind: 'p', text: line };
      items.push(current);
    } else {
      current.text = appended(current.text, line);
    }
  }
  return { html: itemsToHtml(items), numbered };
}

function itemsToHtml(items: readonly PaperItem[]): string {
  const html: string[] = [];
  let inList = false;
  for (const item of items) {
    if (item.kind === 'li' && !inList) html.push('<ol>');
    if (item.kind !== 'li' && inList) html.push('</ol>');
    inList = item.kind === 'li';
    if (item.kind === 'li') html.push(`<li>${escapeText(item.text)}</li>`);
    else if (item.kind === 'label') html.push(`<p><strong>${item.name}:</strong> ${escapeText(item.text)}</p>`);
    else html.push(`<p>${escapeText(item.text)}</p>`);
  }
  if (inList) html.push('</ol>');
  return html.join('');
}

// ---------------------------------------------------------------------------------------------
// Loose keywords

const KEYWORD_SECTION = /^SECTION:([\s\S]*)$/i;
const KEYWORD_TYPE = /^TYPE:([\s\S]*)$/i;
const KEYWORD_QUESTION = /^Q\d*[.)]\s*([\s\S]*)$/i;
const KEYWORD_ANSWER = /^ANSWER:([\s\S]*)$/i;
const KEYWORD_FIELD = /^(POINTS|TOPIC|DIFFICULTY|EXPLANATION|RUBRIC):([\s\S]*)$/i;
const KEYWORD_OPTION = /^[A-D][.)]\s*([\s\S]*)$/i;
const UNKNOWN_KEYWORD = /^[A-Z][A-Z_]{2,}:/;

export interface LooseKeywordParse {
  sections: ParsedSection[];
  sourceTier: 3;
  malformedMarkerCount: number;
}

/** The loosest reading: "SECTION:", "TYPE:", "Q1.", "A)" … "D)", "ANSWER:" and the other field lines. */
export function parseLooseKeywords(text: string): LooseKeywordParse {
  const sections: ParsedSection[] = [];
  let section: ParsedSection | null = null;
  let question: ParsedQuestion | null = null;
  let pending: string[] = [];
  let collecting = false;
  let collected: string[] = [];
  let malformedMarkerCount = 0;

  const closeOptions = () => {
    if (question && pending.length > 0) question.options = pending;
    pending = [];
  };
  const closeQuestionText = () => {
    if (collecting && question) question.question = collected.join(' ');
    collecting = false;
    collected = [];
  };
  const startSection = (header: string) => {
    const { name, type, electiveAnswerCount } = parseSectionHeader(header);
    section = { ...newParsedSection(name, type), electiveAnswerCount };
    sections.push(section);
    question = null;
  };

  for (const raw of text.split(/\r\n|\r|\n/)) {
    const line = raw.trim();
    if (line === '') continue;
    const header = KEYWORD_SECTION.exec(line);
    if (header) {
      closeOptions();
      closeQuestionText();
      startSection(header[1]);
      continue;
    }
    const type = KEYWORD_TYPE.exec(line);
    if (type) {
      const open = section as ParsedSection | null;
      if (open && open.questions.length === 0) open.type = type[1].trim().toUpperCase();
      continue;
    }
    const opened = KEYWORD_QUESTION.exec(line);
    if (opened) {
      closeOptions();
      closeQuestionText();
      if (!section) startSection('');
      const target = section as unknown as ParsedSection;
      question = newParsedQuestion(target);
      target.questions.push(question);
      collecting = true;
      if (opened[1].trim() !== '') collected.push(opened[1].trim());
      continue;
    }
    const answer = KEYWORD_ANSWER.exec(line);
    if (answer) {
      closeOptions();
      closeQuestionText();
      if (question) setQuestionField(question, 'answer', answer[1]);
      continue;
    }
    const field = KEYWORD_FIELD.exec(line);
    if (field) {
      closeQuestionText();
      if (question) setQuestionField(question, field[1].toLowerCase() as QuestionField, field[2]);
      continue;
    }
    const option = KEYWORD_OPTION.exec(line);
    if (option && question) {
      pending.push(option[1].trim());
      continue;
    }
    if (UNKNOWN_KEYWORD.test(line)) malformedMarkerCount += 1;
    else if (collecting) collected.push(line);
  }
  closeOptions();
  closeQuestionText();
  return { sections: finalizeImportedSections(sections), sourceTier: 3, malformedMarkerCount };
}

// ---------------------------------------------------------------------------------------------
// The text importer

/**
 * The questions of a text: tagged text when it reads as such, else a numbered paper, else loose
 * keywords (which may find nothing). The warnings given come first in the result.
 */
export function importQuestionsFromText(text: string, warnings: readonly string[] = []): QuestionImportResult {
  const tagged = parseTaggedQuestionText(text);
  if (isImportAccepted(tagged)) {
    return finishImport(normalizeImport({ sections: tagged.sections, sourceTier: 2, warnings: [...warnings] }));
  }
  const paper = numberedPaperToHtml(text);
  if (paper.numbered > 0) {
    const read = readStructuredHtml(paper.html);
    if (read.accepted) {
      return finishImport(
        normalizeImport({ sections: read.sections, sourceTier: 3, warnings: [...warnings, NUMBERING_WARNING] }),
      );
    }
  }
  const loose = parseLooseKeywords(text);
  return finishImport(
    normalizeImport({ sections: loose.sections, sourceTier: 3, warnings: [...warnings, KEYWORD_WARNING] }),
  );
}

// ---------------------------------------------------------------------------------------------
// PDF

/** The part of a pdf.js document that text extraction reads. */
export interface PdfTextDocument {
  numPages: number;
  getPage(pageNumber: number): Promise<Pick<PDFPageProxy, 'streamTextContent'>>;
}

type TextPiece = Pick<TextItem, 'str' | 'height' | 'hasEOL'> & { transform?: readonly number[] | null };

interface Reference {
  baseline: number;
  height: number;
}

/** Raised or lowered against the line's last ordinary text, or null for ordinary text. */
function scriptKind(item: TextPiece, height: number, reference: Reference | null): ScriptKind | null {
  const text = item.str.trim();
  if (!reference || !item.transform || text === '' || text.length > 6) return null;
  if (!(height > 0 && height < 0.85 * reference.height)) return null;
  const rise = item.transform[5] - reference.baseline;
  if (rise > 0.2 * reference.height) return 'sup';
  if (-rise > 0.1 * reference.height) return 'sub';
  return null;
}

/**
 * The document's text, one line per text line, pages in order; small raised and lowered glyphs as
 * tokens. Throws a `DocumentBoundsError` once the text passes the reading bound.
 */
export async function extractPdfText(pdf: PdfTextDocument): Promise<string> {
  const lines: string[] = [];
  const spend = textBudget();
  for (let n = 1; n <= pdf.numPages; n += 1) {
    const items: TextPiece[] = await pageTextItems(await pdf.getPage(n), spend);
    let line = '';
    let reference: Reference | null = null;
    for (const item of items) {
      const height = item.height || Math.abs(item.transform?.[3] ?? 0);
      const kind = scriptKind(item, height, reference);
      if (kind) {
        line += scriptToken(kind, item.str.trim());
      } else {
        line += item.str;
        if (item.str.trim() !== '' && height > 0 && item.transform) reference = { baseline: item.transform[5], height };
      }
      if (item.hasEOL) {
        lines.push(line);
        line = '';
        reference = null;
      }
    }
    if (line !== '') lines.push(line);
  }
  return lines.join('\n');
}

/** The questions of a PDF file's text; fails with a message a user can act on. */
export async function parsePdf(bytes: ArrayBuffer | Uint8Array, builds?: PdfBuilds): Promise<QuestionImportResult> {
  const pdf: PDFDocumentProxy = await loadPdfDocument(bytes, builds);
  try {
    const text = await extractPdfText(pdf);
    if (text.trim() === '') throw new Error(PDF_WITHOUT_TEXT_MESSAGE);
    return importQuestionsFromText(text);
  } finally {
    void pdf.destroy();
  }
}
