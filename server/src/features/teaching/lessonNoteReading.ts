/**
 * Reading an uploaded lesson-note file: its text (Word through mammoth, PDF through pdf.js), split
 * into terms and weeks with a topic, an objective and practice questions per week. The rules are
 * plain line rules so the same file always reads the same way:
 * - a line "First term", "Second term", "Third term" (or "1st term", "Term 2"…) starts a part;
 * - a line "Week <n>" (optionally followed by ":" or "-" and a title) starts a week; the title is
 *   the week's topic unless a "Topic:" line says otherwise;
 * - inside a week, "Topic:" and "Objective:" lines give the topic and the objective;
 * - a numbered line ("1." or "1)") is a question; lines "a)" to "d)" after it are its options, and a
 *   question with two options or more is multiple choice, any other a short answer.
 */
import {
  checkPdfBounds,
  checkPdfPageCount,
  checkZipBounds,
  DocumentBoundsError,
  textBudget,
  type MakeInflater,
} from '@qen/contract';
import { Inflate } from 'fflate';
import { escapeHtml } from './escapeHtml.js';

export interface ReadQuestion {
  question: string;
  questionType: 'MCQ' | 'SHORT_ANSWER';
  options: string[];
}

export interface ReadWeek {
  weekNumber: number;
  html: string;
  topic: string;
  objective: string;
  assignment: { questions: ReadQuestion[] };
}

export interface ReadPart {
  label: string;
  termOrder: number;
  weeks: ReadWeek[];
}

export interface LessonNoteText {
  readable: boolean;
  html: string;
  weeks: ReadWeek[];
  parts: ReadPart[];
}

/** The highest week a file may name; later numbers are read as ordinary lines. */
const MAX_FILE_WEEK = 52;
const MAX_TOPIC = 200;
const MAX_OBJECTIVE = 1000;
/** Questions kept per week: enough for any worksheet, bounded for a hostile file. */
const MAX_QUESTIONS = 50;

const TERM_WORDS: Record<string, number> = { first: 1, '1st': 1, second: 2, '2nd': 2, third: 3, '3rd': 3 };
const TERM_HEADING = /^(first|second|third|1st|2nd|3rd)\s+term\b/i;
const TERM_NUMBERED = /^term\s*([123])\b/i;
const WEEK_HEADING = /^week\s*(\d{1,2})(?:\s*[:.\-–—]\s*(.*)|\s*)$/i;
const TOPIC_LINE = /^topic\s*:\s*(.*)$/i;
const OBJECTIVE_LINE = /^objectives?\s*:\s*(.*)$/i;
const QUESTION_LINE = /^(\d{1,3})\s*[.)]\s+(.+)$/;
const OPTION_LINE = /^([a-dA-D])\)\s*(.+)$/;

const paragraph = (line: string) => `<p>${escapeHtml(line)}</p>`;

/** The term a heading line names (1 to 3), or null for any other line. */
export function termOrderOf(line: string): number | null {
  const word = TERM_HEADING.exec(line)?.[1];
  if (word) return TERM_WORDS[word.toLowerCase()];
  const digit = TERM_NUMBERED.exec(line)?.[1];
  return digit ? Number(digit) : null;
}

interface WeekDraft {
  weekNumber: number;
  lines: string[];
  heading: string;
  titled: string;
  topic: string | null;
  objective: string | null;
  questions: ReadQuestion[];
}

function finishWeek(week: WeekDraft): ReadWeek {
  return {
    weekNumber: week.weekNumber,
    html: [week.heading, ...week.lines].map(paragraph).join(''),
    topic: (week.topic ?? week.titled).slice(0, MAX_TOPIC),
    objective: (week.objective ?? '').slice(0, MAX_OBJECTIVE),
    assignment: {
      questions: week.questions.map((q) => ({ ...q, questionType: q.options.length >= 2 ? 'MCQ' : 'SHORT_ANSWER' })),
    },
  };
}

/** Splits the text of a file into its parts and weeks (see the rules above). */
export function splitLessonNoteText(text: string): LessonNoteText {
  const lines = text
    .split(/\r?\n/)
    .map((line) => line.replace(/\s+/g, ' ').trim())
    .filter(Boolean);
  const parts: Array<{ label: string; termOrder: number; weeks: WeekDraft[] }> = [];
  const loose: WeekDraft[] = [];
  let week: WeekDraft | null = null;
  const weeksNow = () => (parts.length ? parts[parts.length - 1].weeks : loose);

  for (const line of lines) {
    const termOrder = termOrderOf(line);
    if (termOrder !== null) {
      parts.push({ label: line.slice(0, MAX_TOPIC), termOrder, weeks: [] });
      week = null;
      continue;
    }
    const heading = WEEK_HEADING.exec(line);
    const number = heading ? Number(heading[1]) : 0;
    if (heading && number >= 1 && number <= MAX_FILE_WEEK) {
      const weeks = weeksNow();
      // A week named twice in one term reads as one week: its later lines join the first.
      week = weeks.find((w) => w.weekNumber === number) ?? null;
      if (!week) {
        week = {
          weekNumber: number,
          lines: [],
          heading: line,
          titled: (heading[2] ?? '').trim(),
          topic: null,
          objective: null,
          questions: [],
        };
        weeks.push(week);
      }
      continue;
    }
    if (!week) continue;
    week.lines.push(line);
    const topic = TOPIC_LINE.exec(line);
    const objective = OBJECTIVE_LINE.exec(line);
    const question = QUESTION_LINE.exec(line);
    const option = OPTION_LINE.exec(line);
    if (topic) week.topic ??= topic[1].trim();
    else if (objective) week.objective ??= objective[1].trim();
    else if (question && week.questions.length < MAX_QUESTIONS) {
      week.questions.push({ question: question[2].trim(), questionType: 'SHORT_ANSWER', options: [] });
    } else if (option && week.questions.length) {
      const last = week.questions[week.questions.length - 1];
      if (last.options.length < 4) last.options.push(option[2].trim());
    }
  }

  const byNumber = (a: WeekDraft, b: WeekDraft) => a.weekNumber - b.weekNumber;
  const readParts = parts.map((p) => ({ ...p, weeks: p.weeks.sort(byNumber).map(finishWeek) }));
  return {
    readable: lines.length > 0,
    html: lines.map(paragraph).join(''),
    weeks: readParts.length ? readParts[0].weeks : loose.sort(byNumber).map(finishWeek),
    // One heading is a file for one term; the choice of a part only matters with two or more.
    parts: readParts.length > 1 ? readParts : [],
  };
}

const inflater: MakeInflater = (ondata) => new Inflate(ondata);

/** The text of a Word file, one paragraph a line; refused past the bounds on its parts. */
async function docxText(bytes: Uint8Array): Promise<string> {
  checkZipBounds(bytes, inflater);
  const mammoth = await import('mammoth');
  const { value } = await mammoth.extractRawText({ buffer: Buffer.from(bytes) });
  textBudget()(value);
  return value;
}

/** The text of a PDF, one line per line of print; refused past the bounds on its streams, pages and text. */
async function pdfText(bytes: Uint8Array): Promise<string> {
  checkPdfBounds(bytes, inflater);
  const pdfjs = await import('pdfjs-dist/legacy/build/pdf.mjs');
  const pdf = await pdfjs.getDocument({
    data: new Uint8Array(bytes),
    isEvalSupported: false,
    disableFontFace: true,
    useSystemFonts: false,
    verbosity: 0,
  }).promise;
  try {
    checkPdfPageCount(pdf.numPages);
    const spend = textBudget();
    const out: string[] = [];
    for (let n = 1; n <= pdf.numPages; n += 1) {
      const page = await pdf.getPage(n);
      const content = await page.getTextContent();
      for (const item of content.items) {
        if (!('str' in item)) continue;
        spend(item.str);
        out.push(item.str, item.hasEOL ? '\n' : '');
      }
      out.push('\n');
      // Pages share fonts and streams; what one page parsed is let go before the next.
      page.cleanup();
    }
    return out.join('');
  } finally {
    await pdf.destroy();
  }
}

/**
 * What the server read from a stored lesson-note file. A file whose text cannot be read (a scan,
 * a damaged file) is not readable rather than a failed upload: the teacher can still keep it. A
 * file past the reading bounds throws a `DocumentBoundsError`. This runs in a reading worker
 * (`readLessonNoteFileOffThread`), never on the server's own thread.
 */
export async function readLessonNoteFile(bytes: Uint8Array, kind: string): Promise<LessonNoteText> {
  let text = '';
  try {
    text = kind === 'pdf' ? await pdfText(bytes) : kind === 'docx' ? await docxText(bytes) : '';
  } catch (error) {
    if (error instanceof DocumentBoundsError) throw error;
    text = '';
  }
  return splitLessonNoteText(text);
}
