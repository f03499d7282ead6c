/**
 * The system's own line-based question paper format: bracketed tags on lines of their own mark
 * sections, questions, option blocks, answers and the other fields of a question. The parser never
 * fails; unknown tags are counted as malformed markers, so the importer can tell a tagged text from
 * a text that merely has brackets in it.
 */
import {
  finalizeImportedSections,
  newParsedQuestion,
  newParsedSection,
  parseSectionHeader,
  setQuestionField,
  type QuestionField,
  type ParsedQuestion,
  type ParsedSection,
} from './importModel';

export interface TaggedParse {
  sections: ParsedSection[];
  sourceTier: 2;
  malformedMarkerCount: number;
}

// A tag fills the whole trimmed line; names ignore case.
const SECTION_TAG = /^\[SECTION:([\s\S]*)\]$/i;
const QUESTION_TAG = /^\[Q\d*\]$/i;
const OPTIONS_TAG = /^\[OPTIONS\]$/i;
const ANSWER_TAG = /^\[ANSWER:([\s\S]*)\]$/i;
/** Fields that leave an open options block open. */
const FIELD_TAG = /^\[(POINTS|TOPIC|DIFFICULTY|EXPLANATION|RUBRIC):([\s\S]*)\]$/i;
const OPTION_LINE = /^[A-Da-d][.)]\s*([\s\S]*)$/;
const MALFORMED_MARKER = /^\[[A-Za-z_]/;
/** Old Macintosh files end lines with a lone carriage return; every other text with LF or CRLF. */
const LINE_END = /\r\n|\r|\n/;

class TaggedParser {
  readonly sections: ParsedSection[] = [];
  malformedMarkerCount = 0;
  private section: ParsedSection | null = null;
  private question: ParsedQuestion | null = null;
  private collecting = false;
  private collected: string[] = [];
  private block: string[] | null = null;

  /** The open block's options go to the current question (none dropped the block). */
  private closeOptions(): void {
    if (this.question && this.block && this.block.length > 0) this.question.options = this.block;
    this.block = null;
  }

  /** The collected lines become the question's text, once for good. */
  private closeQuestionText(): void {
    if (this.collecting && this.question) this.question.question = this.collected.join(' ').trim();
    this.collecting = false;
    this.collected = [];
  }

  private closeAll(): void {
    this.closeOptions();
    this.closeQuestionText();
  }

  private startSection(header: string): void {
    const { name, type, electiveAnswerCount } = parseSectionHeader(header);
    this.section = { ...newParsedSection(name, type), electiveAnswerCount };
    this.sections.push(this.section);
    this.question = null;
  }

  private startQuestion(): void {
    if (!this.section) this.startSection('');
    const section = this.section!;
    this.question = newParsedQuestion(section);
    section.questions.push(this.question);
    this.collecting = true;
  }

  /** Sets a field from a tag line that leaves the options block open; false when the line is no such tag. */
  private readField(line: string): boolean {
    const tag = FIELD_TAG.exec(line);
    if (!tag) return false;
    this.closeQuestionText();
    if (this.question) setQuestionField(this.question, tag[1].toLowerCase() as QuestionField, tag[2]);
    return true;
  }

  /** One trimmed, non-blank line. */
  read(line: string): void {
    const section = SECTION_TAG.exec(line);
    if (section) {
      this.closeAll();
      this.startSection(section[1]);
      return;
    }
    if (QUESTION_TAG.test(line)) {
      this.closeAll();
      this.startQuestion();
      return;
    }
    if (OPTIONS_TAG.test(line)) {
      this.closeAll();
      this.block = [];
      return;
    }
    const answer = ANSWER_TAG.exec(line);
    if (answer) {
      this.closeAll();
      if (this.question) setQuestionField(this.question, 'answer', answer[1]);
      return;
    }
    if (this.readField(line)) return;
    if (this.block) {
      const option = OPTION_LINE.exec(line);
      if (option) {
        this.block.push(option[1].trim());
        return;
      }
      this.closeOptions();
    }
    if (MALFORMED_MARKER.test(line)) this.malformedMarkerCount += 1;
    else if (this.collecting) this.collected.push(line);
  }

  finish(): TaggedParse {
    this.closeAll();
    return {
      sections: finalizeImportedSections(this.sections),
      sourceTier: 2,
      malformedMarkerCount: this.malformedMarkerCount,
    };
  }
}

/** The sections and questions of a tagged question text, finished, with its malformed markers. */
export function parseTaggedQuestionText(text: string): TaggedParse {
  const parser = new TaggedParser();
  for (const raw of text.split(LINE_END)) {
    const line = raw.trim();
    if (line !== '') parser.read(line);
  }
  return parser.finish();
}
