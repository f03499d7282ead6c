/**
 * Tables rebuilt from where a PDF's text sits on its pages: lines from the items' heights, a header
 * line from its week cell, columns parted where the fewest items cross, and rows anchored on the
 * week numbers. Plain functions with no DOM; the items come from pdf.js.
 */
import { stripWeekWord, uniqueName, WEEK_HEADER_PATTERN, type Table } from './schemeImportTables';

/** One text item: x and y of its baseline start (y grows upwards), its width and height. */
export interface PdfTextItem {
  str: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface PdfLine {
  /** The page's position, from 0. */
  page: number;
  y: number;
  h: number;
  items: PdfTextItem[];
}

export interface PdfHeaderColumn {
  label: string;
  x: number;
  end: number;
}

/** What pdf.js gives of a text item. */
export interface RawTextItem {
  str: string;
  transform?: number[];
  width?: number;
  height?: number;
}

const squash = (text: string) => text.replace(/\s+/g, ' ').trim();

/** A pdf.js item as the table reader takes it. */
export function toPdfTextItem(item: RawTextItem): PdfTextItem {
  const t = item.transform ?? [];
  return {
    str: item.str,
    x: t[4] ?? 0,
    y: t[5] ?? 0,
    w: item.width || 0,
    h: item.height || Math.abs(t[3] ?? 0) || 10,
  };
}

/** The lines of the pages, top of each page first, each line's items left to right. */
export function pdfLines(pages: readonly PdfTextItem[][]): PdfLine[] {
  return pages.flatMap((items, page) => {
    const lines: PdfLine[] = [];
    for (const item of items) {
      const line = lines.find((l) => Math.abs(l.y - item.y) <= Math.max(2, 0.4 * item.h));
      if (line) line.items.push(item);
      else lines.push({ page, y: item.y, h: item.h, items: [item] });
    }
    lines.sort((a, b) => b.y - a.y);
    for (const line of lines) line.items.sort((a, b) => a.x - b.x);
    return lines;
  });
}

/**
 * The columns a line names when it is a header: with labels, a cell for each label in order (a
 * week-like cell for "week"); without, any line of two or more cells one of which is a week header.
 */
export function detectHeaderColumns(line: PdfLine, labels: readonly string[] | null): PdfHeaderColumn[] | null {
  const cells: PdfHeaderColumn[] = [];
  for (const item of line.items) {
    const last = cells.at(-1);
    if (last && item.x - last.end <= 1.2 * item.h) {
      last.label += (item.x - last.end > 0.15 * item.h ? ' ' : '') + item.str;
      last.end = item.x + item.w;
    } else {
      cells.push({ label: item.str, x: item.x, end: item.x + item.w });
    }
  }
  for (const cell of cells) cell.label = squash(cell.label);
  if (labels && labels.length > 0) {
    const taken = new Set<PdfHeaderColumn>();
    const columns: PdfHeaderColumn[] = [];
    for (const label of labels) {
      const wanted = label.trim().toLowerCase();
      const cell = cells.find(
        (c) =>
          !taken.has(c) &&
          (c.label.toLowerCase() === wanted || (wanted === 'week' && WEEK_HEADER_PATTERN.test(c.label))),
      );
      if (!cell) return null;
      taken.add(cell);
      columns.push({ label, x: cell.x, end: cell.end });
    }
    return columns;
  }
  if (cells.length < 2 || !cells.some((c) => WEEK_HEADER_PATTERN.test(c.label))) return null;
  const names = new Set<string>();
  return cells.map((c) => ({ ...c, label: uniqueName(WEEK_HEADER_PATTERN.test(c.label) ? 'Week' : c.label, names) }));
}

/**
 * Where two neighbouring columns part: within the span from the middle of the left column to the
 * middle of the right, the run of positions crossed by the fewest items, preferring the run right
 * after which most items start, then the longest, then the leftmost.
 */
export function findColumnCut(left: PdfHeaderColumn, right: PdfHeaderColumn, items: readonly PdfTextItem[]): number {
  const from = Math.floor((left.x + left.end) / 2);
  const to = Math.ceil((right.x + right.end) / 2);
  if (to <= from) return (left.end + right.x) / 2;
  const coverage: number[] = [];
  for (let x = from; x <= to; x += 1) {
    coverage.push(items.filter((item) => Math.floor(item.x) <= x && x <= Math.ceil(item.x + item.w)).length);
  }
  const lowest = Math.min(...coverage);
  let best: { start: number; length: number; starts: number } | null = null;
  for (let i = 0; i < coverage.length;) {
    if (coverage[i] !== lowest) {
      i += 1;
      continue;
    }
    let j = i;
    while (j + 1 < coverage.length && coverage[j + 1] === lowest) j += 1;
    const after = from + j + 1;
    const run = { start: i, length: j - i + 1, starts: items.filter((item) => Math.abs(item.x - after) <= 1.5).length };
    if (!best || run.starts > best.starts || (run.starts === best.starts && run.length > best.length)) best = run;
    i = j + 1;
  }
  return from + best!.start + best!.length / 2;
}

/** A week cell's label when it is one ("7" or "3-5"), else null. */
function anchorLabel(text: string): string | null {
  const label = stripWeekWord(text);
  if (/^\d{1,2}$/.test(label)) return String(Number(label));
  const pair = /^(\d{1,2})\s*(?:-|\u2013|\u2014|&|,|and|to)\s*(\d{1,2})$/i.exec(label);
  if (!pair || Number(pair[2]) < Number(pair[1])) return null;
  return `${Number(pair[1])}-${Number(pair[2])}`;
}

/**
 * A table from a header's columns and the lines under it: one row per line whose week cell holds a
 * week number, the other lines' text given to the row they belong to. Null without a week column or
 * without a numbered week.
 */
export function buildPdfTable(header: readonly PdfHeaderColumn[], lines: readonly PdfLine[]): Table | null {
  const columns = [...header].sort((a, b) => a.x - b.x);
  const weekColumn = columns.findIndex((c) => c.label.toLowerCase() === 'week');
  if (weekColumn < 0) return null;
  const items = lines.flatMap((line) => line.items);
  const cuts = columns.slice(1).map((right, i) => findColumnCut(columns[i], right, items));
  const columnOf = (item: PdfTextItem) => cuts.filter((cut) => cut <= item.x + 1).length;

  const anchors: Array<{ index: number; label: string }> = [];
  lines.forEach((line, index) => {
    const text = line.items
      .filter((item) => columnOf(item) === weekColumn)
      .map((item) => item.str)
      .join(' ');
    const label = anchorLabel(text.trim());
    if (label) anchors.push({ index, label });
  });
  if (anchors.length === 0) return null;

  const lineOf = (anchor: (typeof anchors)[number]) => lines[anchor.index];
  const justAbove = (line: PdfLine, anchor: (typeof anchors)[number]) => {
    const at = lineOf(anchor);
    return line.page === at.page && line.y > at.y && line.y - at.y <= 0.8 * at.h;
  };
  const first = anchors[0];
  const last = anchors[anchors.length - 1];
  const centred = lines
    .slice(0, first.index)
    .some(
      (line) =>
        line.page === lineOf(first).page &&
        !justAbove(line, first) &&
        line.items.some((item) => columnOf(item) !== weekColumn),
    );

  // The table ends where the text after its last row leaves the page or jumps down.
  let end = last.index + 1;
  for (let previous = lines[last.index]; end < lines.length; end += 1) {
    const line = lines[end];
    if (line.page !== previous.page || previous.y - line.y > 3 * line.h) break;
    previous = line;
  }

  const rowOf = (line: PdfLine, index: number): number | null => {
    const atOrBefore = anchors.reduce((found, a, i) => (a.index <= index ? i : found), -1);
    if (!centred) {
      const above = anchors.findIndex((a) => a.index > index && justAbove(line, a));
      if (above >= 0) return above;
      return atOrBefore >= 0 ? atOrBefore : null;
    }
    let nearest = -1;
    anchors.forEach((a, i) => {
      if (lineOf(a).page !== line.page) return;
      if (nearest < 0 || Math.abs(lineOf(a).y - line.y) < Math.abs(lineOf(anchors[nearest]).y - line.y)) nearest = i;
    });
    if (nearest >= 0) return nearest;
    return atOrBefore >= 0 ? atOrBefore : 0;
  };

  const cells = anchors.map(() => columns.map(() => [] as string[]));
  lines.slice(0, end).forEach((line, index) => {
    const row = rowOf(line, index);
    if (row === null) return;
    for (const item of line.items) {
      const column = columnOf(item);
      if (column !== weekColumn) cells[row][column].push(item.str.trim());
    }
  });
  return [
    columns.map((c) => c.label),
    ...anchors.map((anchor, r) =>
      columns.map((_, c) => (c === weekColumn ? anchor.label : squash(cells[r][c].join(' ')))),
    ),
  ];
}

const firstWeek = (table: Table) => Number.parseInt(table[1][table[0].findIndex(isWeekLabel)].split('-')[0], 10);
const lastWeek = (table: Table) =>
  Number.parseInt(table[table.length - 1][table[0].findIndex(isWeekLabel)].split('-').at(-1)!, 10);
const isWeekLabel = (label: string) => label.toLowerCase() === 'week';

/**
 * The tables of a PDF's pages: each header line starts one; a table that repeats the previous one's
 * header and goes on with later weeks is joined to it.
 */
export function extractPdfTables(pages: readonly PdfTextItem[][], labels: readonly string[] | null): Table[] {
  const started: Array<{ header: PdfHeaderColumn[]; lines: PdfLine[] }> = [];
  for (const line of pdfLines(pages)) {
    const header = detectHeaderColumns(line, labels);
    if (header) started.push({ header, lines: [] });
    else started.at(-1)?.lines.push(line);
  }
  const tables: Table[] = [];
  for (const { header, lines } of started) {
    const table = buildPdfTable(header, lines);
    if (!table || table.length < 2) continue;
    const previous = tables.at(-1);
    const sameHeader = (t: Table) => t[0].join('|').toLowerCase();
    if (previous && sameHeader(previous) === sameHeader(table) && firstWeek(table) > lastWeek(previous)) {
      previous.push(...table.slice(1));
    } else {
      tables.push(table);
    }
  }
  return tables;
}
