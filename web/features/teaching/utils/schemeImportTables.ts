/**
 * A scheme of work read from a document's table: the week labels, the header row, the rows turned
 * into week entries and the entries into the topics a scheme's weeks take. Plain functions with no
 * DOM, shared by the spreadsheet, Word and PDF readers.
 */

/** A table as rows of cell texts; the header row is among them. */
export type Table = string[][];

/** One column's text of a row, by the column's label. */
export interface Strand {
  label: string;
  value: string;
}

/** One week of a table: a row whose week cell names several weeks gives one entry per week. */
export interface WeekEntry {
  weekNumber: number;
  strands: Strand[];
}

export interface ImportTopic {
  strand: string | null;
  title: string;
  /** Present only when the document gave one. */
  objective?: string;
}

/** A week as the review shows and edits it. */
export interface ImportWeek {
  weekNumber: number;
  topics: ImportTopic[];
}

export const WEEK_HEADER_PATTERN = /^(week|weeks|wk|wks|week\(s\)|week no\.?|wk no\.?)$/i;
export const TOPIC_COLUMN_PATTERN =
  /^(topics?|topic\(s\)|topic\s*\/\s*content|topics?\s*\/\s*sub[\s-]?topics?|title)$/i;
const NON_TEACHING_PATTERNS = [
  /^midterm exam/i,
  /^mid[\s-]?term exam/i,
  /^midterm break/i,
  /^mid[\s-]?term break/i,
  /^end of term exam/i,
  /^general revision$/i,
  /^revision\s*&?\s*(exam)?/i,
  /^closing$/i,
  /^[-\u2013]$/,
];
const DASH_ONLY = /^[\s\u2013\u2014-]*$/;

/**
 * The highest week a range may reach. A term has fewer weeks than this; a typo such as "1-99999"
 * would otherwise make a hundred thousand review rows and freeze the page.
 */
export const MAX_RANGE_WEEK = 60;

/** "Week", "wk", "Week 3." and the like stripped to the number part. */
export const stripWeekWord = (text: string) =>
  text
    .trim()
    .replace(/^(?:week|wk)\s*/i, '')
    .replace(/\.$/, '')
    .trim();

/**
 * The week numbers a week cell names: "3", "Week 3", "3 & 4", "3, 4", "3 and 4", or a range "3-5"
 * (hyphen or en dash); null for anything else, a backwards range, or a range past MAX_RANGE_WEEK.
 */
export function parseWeekLabel(text: string): number[] | null {
  const label = stripWeekWord(text);
  if (/^\d+$/.test(label)) return [Number(label)];
  const pair = /^(\d+)\s*(?:&|,|and)\s*(\d+)$/i.exec(label);
  if (pair) return [Number(pair[1]), Number(pair[2])];
  const range = /^(\d+)\s*[-\u2013]\s*(\d+)$/.exec(label);
  if (!range) return null;
  const [from, to] = [Number(range[1]), Number(range[2])];
  if (to < from || to > MAX_RANGE_WEEK) return null;
  return Array.from({ length: to - from + 1 }, (_, i) => from + i);
}

/** Whether a cell holds no teaching: blank, a break, an exam, revision, closing or a lone dash. */
export function isNonTeachingRow(text: string): boolean {
  const cell = text.trim();
  return cell === '' || NON_TEACHING_PATTERNS.some((pattern) => pattern.test(cell));
}

/**
 * The names made unique without regard to case, " (2)" appended as often as needed; `taken` holds
 * names already in use (lower case).
 */
export function uniqueName(name: string, taken: Set<string>): string {
  let unique = name;
  while (taken.has(unique.toLowerCase())) unique += ' (2)';
  taken.add(unique.toLowerCase());
  return unique;
}

/** "a header row matching: Week, Topic", or the words for a "Week" column. */
export const headerPhrase = (labels: readonly string[] | null) =>
  labels && labels.length > 0 ? `a header row matching: ${labels.join(', ')}` : 'a header row with a "Week" column';

const same = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

interface RowEntry {
  weeks: number[];
  strands: Strand[];
}

/** The rows after the header, read through the columns of each label (the first label is the week's). */
function readRows(rows: Table, headerIndex: number, labels: readonly string[], columns: readonly number[]): RowEntry[] {
  const entries: RowEntry[] = [];
  for (const row of rows.slice(headerIndex + 1)) {
    const weeks = parseWeekLabel(String(row[columns[0]] ?? ''));
    if (!weeks) continue;
    entries.push({
      weeks,
      strands: labels.slice(1).map((label, i) => ({ label, value: String(row[columns[i + 1]] ?? '').trim() })),
    });
  }
  return entries;
}

/**
 * The week rows under the first row that holds every label (trimmed, any case), the first label
 * being the week column. Throws when no row holds them all.
 */
export function rowsToWeekEntries(rows: Table, labels: readonly string[]): RowEntry[] {
  for (let r = 0; r < rows.length; r += 1) {
    const cells = rows[r].map((cell) => String(cell ?? ''));
    const columns = labels.map((label) => cells.findIndex((cell) => same(cell, label)));
    if (columns.every((c) => c >= 0)) return readRows(rows, r, labels, columns);
  }
  throw new Error(`Could not find a header row containing all of: ${labels.join(', ')}`);
}

const expand = (entries: RowEntry[]): WeekEntry[] =>
  entries.flatMap((entry) => entry.weeks.map((weekNumber) => ({ weekNumber, strands: entry.strands })));

/**
 * The week entries of a table: through the typed labels, or else under the first row with a week
 * header cell and at least one other cell. Throws when there is no such row.
 */
export function tableToWeeks(rows: Table, labels: readonly string[] | null): WeekEntry[] {
  if (labels && labels.length > 0) return expand(rowsToWeekEntries(rows, labels));
  const headerIndex = rows.findIndex((row) => {
    const cells = row.map((cell) => String(cell ?? '').trim());
    return cells.some((cell) => WEEK_HEADER_PATTERN.test(cell)) && cells.filter((cell) => cell !== '').length >= 2;
  });
  if (headerIndex < 0) throw new Error('Could not find a header row with a "Week" column.');
  const cells = rows[headerIndex].map((cell) => String(cell ?? '').trim());
  const weekColumn = cells.findIndex((cell) => WEEK_HEADER_PATTERN.test(cell));
  const taken = new Set(['week']);
  const names: string[] = [];
  const columns: number[] = [weekColumn];
  cells.forEach((cell, c) => {
    if (c === weekColumn || cell === '') return;
    names.push(uniqueName(cell, taken));
    columns.push(c);
  });
  return expand(readRows(rows, headerIndex, ['Week', ...names], columns));
}

/**
 * The topics of each week: with a topic column, one topic titled by it and the other columns as its
 * objective; without one, a topic per column, the column being its strand. Non-teaching cells give
 * no topic.
 */
export function weeksToImportTopics(entries: readonly WeekEntry[]): ImportWeek[] {
  return entries.map(({ weekNumber, strands }) => {
    const topicStrand = strands.find((s) => TOPIC_COLUMN_PATTERN.test(s.label.trim()));
    if (!topicStrand) {
      return {
        weekNumber,
        topics: strands
          .filter((s) => !isNonTeachingRow(s.value))
          .map((s) => ({ strand: s.label || null, title: s.value })),
      };
    }
    if (isNonTeachingRow(topicStrand.value)) return { weekNumber, topics: [] };
    const others = strands.filter((s) => s !== topicStrand && s.value !== '' && !DASH_ONLY.test(s.value));
    const objective =
      others.length === 1 ? others[0].value.trim() : others.map((s) => `${s.label}: ${s.value.trim()}`).join('\n');
    const topic: ImportTopic = { strand: null, title: topicStrand.value };
    if (others.length > 0) topic.objective = objective;
    return { weekNumber, topics: [topic] };
  });
}

/** How the table choice names a table: its position, its weeks and how its first topic starts. */
export function tableChoiceLabel(entries: readonly WeekEntry[], index: number): string {
  const numbers = entries.map((e) => e.weekNumber);
  const first = weeksToImportTopics(entries).find((w) => w.topics.length > 0)?.topics[0]?.title;
  const base = `Table ${index + 1}: weeks ${Math.min(...numbers)} to ${Math.max(...numbers)}`;
  return first ? `${base}, starts with ${first.slice(0, 50)}` : base;
}

/** The typed column labels: the box split at commas, trimmed, empty pieces dropped. */
export const columnLabels = (box: string): string[] =>
  box
    .split(',')
    .map((piece) => piece.trim())
    .filter(Boolean);

export const FIRST_COLUMN_MESSAGE =
  'The first column must be "Week" (e.g. "Week,Topic,Content"), or leave the box empty.';

/** Why the typed labels cannot be used, or null: the first must be the week column. */
export const columnLabelsProblem = (labels: readonly string[]): string | null =>
  labels.length > 0 && labels[0].toLowerCase() !== 'week' ? FIRST_COLUMN_MESSAGE : null;
