/**
 * The CASS score sheet of one class level, subject and term, as the three exports print it: one
 * model (columns, rows, the heading's facts) built from the saved grid, then the spreadsheet's text
 * and the printed page's HTML. The PDF is drawn from the same model (`CassScoreSheetPdf`).
 */
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { quotedCsv, toCsv, type CsvColumn } from '@/core/ui/csv/csv';
import { html, htmlDocument, type SafeHtml } from '@/core/ui/print';
import {
  CASS_STATUS_LABELS,
  cassMarkOf,
  cassRowTotal,
  formatMark,
  rowHasEntries,
  type CassComponent,
  type CassRow,
} from './cassGrid';

export interface CassSheetInfo {
  school: string;
  subject: string;
  className: string;
  term: string;
  session: string;
  teacher: string;
}

export type CassSheetRow = Record<string, string | number>;

export interface CassScoreSheet {
  columns: CsvColumn[];
  rows: CassSheetRow[];
  info: CassSheetInfo;
  totalWeight: number;
}

/** What the sheet is made from: raw names, as the screen knows them. */
export interface CassSheetSource {
  rows: readonly CassRow[];
  components: readonly CassComponent[];
  policy: unknown;
  school?: string | null;
  subject?: string | null;
  className?: string | null;
  term?: string | null;
  /** The session's starting year. */
  sessionYear?: number | string | null;
  teacher?: Record<string, unknown> | null;
}

const weightOf = (c: CassComponent) => {
  const n = Number(c.percentage ?? 0);
  return Number.isFinite(n) ? n : 0;
};

/** The columns whose cells are centred and kept on one line. */
export const TEXT_COLUMNS: ReadonlySet<string> = new Set(['name', 'studentId', 'comment']);

/** The sheet model: columns, one row per grid row in order, the facts of its heading. */
export function buildCassScoreSheet(source: CassSheetSource): CassScoreSheet {
  const { components } = source;
  const totalWeight = components.reduce((sum, c) => sum + weightOf(c), 0);
  const columns: CsvColumn[] = [
    { key: 'sn', label: 'SN' },
    { key: 'name', label: 'Student' },
    { key: 'studentId', label: 'Student ID' },
    ...components.map((c) => ({ key: c.id, label: `${c.name ?? ''} (/${weightOf(c)})` })),
    { key: 'total', label: `Total (/${totalWeight})` },
    { key: 'comment', label: 'Comment' },
  ];
  const rows = source.rows.map<CassSheetRow>((row, i) => {
    const line: CassSheetRow = {
      sn: i + 1,
      name: formatPersonName(row.student),
      studentId: row.student.studentId ?? '',
      comment: row.comment ?? '',
      total: rowHasEntries(row, components) ? cassRowTotal(row, components, source.policy) : '',
    };
    for (const c of components) {
      const status = row.status[c.id];
      line[c.id] = status ? CASS_STATUS_LABELS[status] : formatMark(cassMarkOf(row.scores[c.id], c.percentage));
    }
    return line;
  });
  const year = source.sessionYear === null || source.sessionYear === undefined ? NaN : Number(source.sessionYear);
  const info: CassSheetInfo = {
    school: source.school ?? '',
    subject: source.subject ? titleCase(source.subject) : '',
    className: source.className ?? '',
    term: source.term ? titleCase(source.term) : '',
    session: Number.isFinite(year) ? `${year}/${year + 1}` : '',
    teacher: source.teacher ? formatPersonName(source.teacher) : '',
  };
  return { columns, rows, info, totalWeight };
}

/** "Scores Mathematics JSS 1 First Term 2025-2026": safe as a file name on every system. */
export function cassSheetFileName(info: CassSheetInfo): string {
  return ['Scores', info.subject, info.className, info.term, info.session]
    .filter(Boolean)
    .join(' ')
    .replace(/[\\/:*?"<>|]+/g, '-')
    .replace(/\s+/g, ' ')
    .trim();
}

export function cassSheetTitle(info: CassSheetInfo): string {
  return `${info.subject || 'Subject'} - ${info.className || 'Class'}`;
}

export function cassSheetSubtitle(info: CassSheetInfo): string {
  return [info.term, info.session && `${info.session} session`, info.teacher && `Teacher: ${info.teacher}`]
    .filter(Boolean)
    .join('  |  ');
}

/** The spreadsheet: four heading lines (school, title, subtitle, blank), then the table. */
export function cassSheetCsv(sheet: CassScoreSheet): string {
  const heading = quotedCsv([[sheet.info.school], [cassSheetTitle(sheet.info)], [cassSheetSubtitle(sheet.info)], ['']]);
  return `${heading}\r\n${toCsv(sheet.columns, sheet.rows)}`;
}

const PRINT_CSS = `
@page { size: A4 landscape; margin: 12mm; }
body { font-family: "Segoe UI", Arial, sans-serif; color: #0f172a; font-size: 11px; }
h1 { font-size: 16px; margin: 0; }
h2 { font-size: 13px; margin: 4px 0 0; }
p { color: #64748b; margin: 2px 0 10px; }
table { width: 100%; border-collapse: collapse; }
th, td { border: 1px solid #cbd5e1; padding: 4px 6px; text-align: left; }
th { background: #f1f5f9; }
.c { text-align: center; white-space: nowrap; }
tr { page-break-inside: avoid; break-inside: avoid; }
thead { display: table-header-group; }
`;

/** The printed page: every value escaped; the header row repeats on each printed page. */
export function cassSheetHtml(sheet: CassScoreSheet): SafeHtml {
  const cls = (key: string) => (TEXT_COLUMNS.has(key) ? '' : 'c');
  const body = html`<h1>${sheet.info.school}</h1>
    <h2>${cassSheetTitle(sheet.info)}</h2>
    <p>${cassSheetSubtitle(sheet.info)}</p>
    <table>
      <thead>
        <tr>
          ${sheet.columns.map((c) => html`<th class="${cls(c.key)}">${c.label}</th>`)}
        </tr>
      </thead>
      <tbody>
        ${sheet.rows.map(
          (row) =>
            html`<tr>
              ${sheet.columns.map((c) => html`<td class="${cls(c.key)}">${row[c.key]}</td>`)}
            </tr>`,
        )}
      </tbody>
    </table>`;
  return htmlDocument({ title: cassSheetFileName(sheet.info), css: PRINT_CSS, body });
}
