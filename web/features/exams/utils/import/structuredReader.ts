/**
 * Reads the HTML of a question paper by the paper's own structure: headings and section titles,
 * numbered or bulleted lists, lettered options, bold labels such as "Answer:", instructions such
 * as "Answer any 2 questions", and the sub-parts of theory questions. The HTML goes through the
 * browser's own parser into a detached document, so nothing in it (a script, an `onerror`) runs.
 */
import {
  finalizeImportedSections,
  newParsedQuestion,
  newParsedSection,
  setQuestionField,
  type QuestionField,
  type ParsedQuestion,
  type ParsedSection,
} from './importModel';
import { MAX_IMPORTED_OPTIONS, cutOptions, optionMarkers, splitInlineOptions } from './optionText';

/** Lines of a paper's heading block ("SUBJECT: Biology"), which hold no question. */
export const HEADER_FIELD_LINE =
  /^(?:SUBJECT|CLASS|DURATION|TIME|DATE|SCHOOL|TERM|SESSION|NAME|SCORE|EXAMINATION|EXAM)\s*:/i;
export const PART_HEADING = /^(?:PART|SECTION)\b/i;
export const SECTION_KIND_HEADING =
  /^(?:essay|theory|subjective|objectives?|obj|multiple[ -]choice|short[ -]answers?)(?: (?:questions?|section|part|test))?[:.]?$/i;
export const WRITTEN_SECTION_WORDS = /\b(?:essay|theory|subjective)\b/i;
export const INSTRUCTIONS_LINE = /^INSTRUCTIONS?\s*:/i;
/** "Answer any 2 questions", "answer 3 questions", "Answer 2 of …": the count is in group 1 or 2. */
export const ELECTIVE_INSTRUCTION = /\banswer\s+(?:any\s+(\d+)|(\d+)\s+(?:questions?|of)\b)/i;
export const OPTION_START = /^\(?[a-e][.)]\)?\s*/i;
/** Page numbers and rules: "- 2 -", "12", "......". */
export const NOISE_LINE = /^[\d\s.,;:()\-–]+$/;
export const LIST_OPTION_LINE = /^([A-D])[.)]\s*([\s\S]*)$/i;
export const SUBPART_MARKER = /^\(?(?:[a-h]|i|ii|iii|iv|v|vi|vii|viii|ix|x|xi|xii)[.)]/i;

const LABELS: readonly QuestionField[] = ['answer', 'points', 'topic', 'difficulty', 'explanation', 'rubric'];

export interface StructuredRead {
  accepted: boolean;
  sections: ParsedSection[];
  sourceTier: 1;
}

/** The element's own child elements, in order (walked by sibling: indexing a live collection costs more). */
function childElements(element: Element): Element[] {
  const children: Element[] = [];
  for (let child = element.firstElementChild; child; child = child.nextElementSibling) children.push(child);
  return children;
}

/** An element's text: line breaks count as spaces, runs of whitespace collapse, trimmed. */
export function elementText(element: Element): string {
  // Most paragraphs have no line break; a copy is made only for those that do.
  let source: Node = element;
  if (element.querySelector('br')) {
    const copy = element.cloneNode(true) as Element;
    for (const br of Array.from(copy.querySelectorAll('br'))) br.replaceWith(' ');
    source = copy;
  }
  return (source.textContent ?? '').replace(/\s+/g, ' ').trim();
}

/** A paragraph led by a bold label ("Answer:"): the label and the value after it. */
function labelOf(paragraph: Element, text: string): { label: QuestionField; value: string } | null {
  const first = paragraph.firstElementChild;
  if (!first || (first.localName !== 'strong' && first.localName !== 'b')) return null;
  const bold = elementText(first);
  const label = bold.replace(/:$/, '').trim().toLowerCase();
  if (!(LABELS as readonly string[]).includes(label)) return null;
  return {
    label: label as QuestionField,
    value: text
      .slice(bold.length)
      .replace(/^[:\s]+/, '')
      .trim(),
  };
}

/** A list item's or paragraph's question text and its options, if it carries any. */
export function readQuestionBlock(element: Element): { question: string; options: string[] } {
  const copy = element.querySelector('br, ol, ul') ? (element.cloneNode(true) as Element) : element;
  for (const br of Array.from(copy.querySelectorAll('br'))) br.replaceWith('\n');
  const list = copy.querySelector('ol, ul');
  const listOptions = list
    ? childElements(list)
        .filter((child) => child.localName === 'li')
        .map((li) => elementText(li))
        .slice(0, MAX_IMPORTED_OPTIONS)
    : null;
  for (const nested of Array.from(copy.querySelectorAll('ol, ul'))) nested.remove();
  const lines = (copy.textContent ?? '')
    .split('\n')
    .map((line) => line.replace(/\s+/g, ' ').trim())
    .filter((line) => line !== '');
  const optionLines = lines.map((line) => LIST_OPTION_LINE.exec(line));
  const otherLines = lines
    .filter((_, i) => !optionLines[i])
    .join(' ')
    .trim();
  if (listOptions) return { question: otherLines, options: listOptions };
  const lettered = optionLines.filter((m): m is RegExpExecArray => m !== null);
  if (lettered.length >= 2) {
    const options = ['', '', '', ''];
    for (const m of lettered) options[m[1].toUpperCase().charCodeAt(0) - 65] = m[2].trim();
    return { question: otherLines, options };
  }
  const split = splitInlineOptions(lines.join(' ').trim());
  return { question: split.stem, options: split.options };
}

/**
 * Options written at the start of a paragraph: the markers must begin the text and climb one
 * letter at a time (two when a glued one is recovered); none otherwise.
 */
function leadingOptions(text: string): string[] {
  const markers = optionMarkers(text);
  if (markers.length === 0 || markers[0].start !== 0) return [];
  for (let i = 1; i < markers.length; i++) {
    const step = markers[i].place - markers[i - 1].place;
    if (step !== 1 && step !== 2) return [];
  }
  return cutOptions(text, markers, /[,;]\s*$/);
}

const joined = (a: string, b: string) => (a ? `${a} ${b}` : b).trim();

class StructuredReader {
  readonly sections: ParsedSection[] = [];
  private section: ParsedSection | null = null;
  private question: ParsedQuestion | null = null;
  private preamble = true;

  private startSection(name: string, written = false): void {
    this.section = newParsedSection(name.trim(), 'ANY', written);
    this.sections.push(this.section);
    this.question = null;
  }

  private currentSection(): ParsedSection {
    if (!this.section) this.startSection('');
    return this.section!;
  }

  private startQuestion(text: string, options: string[] = []): ParsedQuestion {
    const section = this.currentSection();
    const question = newParsedQuestion(section, text);
    question.options = options;
    section.questions.push(question);
    this.question = question;
    return question;
  }

  private addInstructions(text: string): void {
    const section = this.currentSection();
    section.instructions = joined(section.instructions, text);
  }

  private isWritten(): boolean {
    const section = this.section;
    return !!section && (section.__written === true || section.type === 'ESSAY' || section.type === 'SHORT_ANSWER');
  }

  private mergeSubPart(text: string): void {
    const question = this.question!;
    question.question = joined(question.question, text);
    question.__mergedSubParts = true;
  }

  /** Instructions, section titles and heading-block lines; false for any other paragraph. */
  private readHeadingLike(text: string): boolean {
    const elective = ELECTIVE_INSTRUCTION.exec(text);
    if (elective) {
      const current = this.section;
      if (current && current.questions.length > 0) {
        const base = current.name.replace(/ \(part \d+\)$/i, '');
        const k = this.sections.filter((s) => s.name.startsWith(base)).length + 1;
        this.startSection(base ? `${base} (Part ${k})` : `Part ${k}`, current.__written === true);
      }
      this.addInstructions(text);
      this.section!.electiveAnswerCount = Number(elective[1] ?? elective[2]);
      return true;
    }
    if (HEADER_FIELD_LINE.test(text)) return true;
    if (PART_HEADING.test(text) || SECTION_KIND_HEADING.test(text)) {
      this.startSection(text, WRITTEN_SECTION_WORDS.test(text));
      this.preamble = false;
      return true;
    }
    if (INSTRUCTIONS_LINE.test(text)) {
      this.addInstructions(text);
      return true;
    }
    return false;
  }

  /** Options, page noise and the sub-parts of written questions that follow the current question. */
  private continueQuestion(text: string): boolean {
    const question = this.question;
    if (!question) return false;
    if (NOISE_LINE.test(text)) return true;
    if (this.isWritten()) {
      this.mergeSubPart(text);
      return true;
    }
    if (!OPTION_START.test(text)) return false;
    const options = leadingOptions(text);
    const hasOptions = question.options.length > 0;
    if (options.length >= 2) {
      if (hasOptions) return false;
      question.options = options;
      return true;
    }
    if (options.length === 1 && (!hasOptions || question.__optionsByLine)) {
      if (question.options.length >= MAX_IMPORTED_OPTIONS) return false;
      question.options = [...question.options, options[0]];
      question.__optionsByLine = true;
      return true;
    }
    const split = splitInlineOptions(text.replace(OPTION_START, ''));
    if (split.options.length === 0 || split.stem === '') return false;
    this.startQuestion(split.stem, split.options);
    return true;
  }

  private readList(list: Element): void {
    this.preamble = false;
    for (const item of childElements(list).filter((child) => child.localName === 'li')) {
      if (this.isWritten()) {
        // A theory question's "(a)", "(b)" are its parts, not options.
        this.startQuestion(elementText(item)).__mergedSubParts = true;
      } else {
        const block = readQuestionBlock(item);
        this.startQuestion(block.question, block.options);
      }
    }
  }

  private readParagraph(paragraph: Element): void {
    const text = elementText(paragraph);
    if (text === '') return;
    const label = labelOf(paragraph, text);
    if (label) {
      if (this.question) setQuestionField(this.question, label.label, label.value);
      return;
    }
    if (this.readHeadingLike(text) || this.preamble || this.continueQuestion(text)) return;
    const block = readQuestionBlock(paragraph);
    if (block.options.length === 0 && this.question && SUBPART_MARKER.test(text)) this.mergeSubPart(text);
    else this.startQuestion(block.question, block.options);
  }

  read(body: Element): ParsedSection[] {
    for (const child of childElements(body)) {
      switch (child.localName) {
        case 'h1':
        case 'h2': {
          const text = elementText(child);
          this.startSection(text, WRITTEN_SECTION_WORDS.test(text));
          this.preamble = false;
          break;
        }
        case 'ol':
        case 'ul':
          this.readList(child);
          break;
        case 'p':
          this.readParagraph(child);
          break;
        default:
        // Tables, smaller headings, divisions and pictures hold no question of their own.
      }
    }
    return finalizeImportedSections(this.sections);
  }
}

/** The sections and questions of a question paper's HTML; not accepted when no section holds a question. */
export function readStructuredHtml(html: string): StructuredRead {
  const document = new DOMParser().parseFromString(html, 'text/html');
  const sections = new StructuredReader().read(document.body);
  const accepted = sections.some((s) => s.questions.length > 0);
  return { accepted, sections: accepted ? sections : [], sourceTier: 1 };
}
