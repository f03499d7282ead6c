import { PDFDocument, StandardFonts, rgb, type PDFFont, type PDFPage } from 'pdf-lib';
import { numberOf, textOf, type Data } from './reportRecords.js';

const A4: [number, number] = [595.28, 841.89];
const MARGIN = 48;
const INK = rgb(0.1, 0.12, 0.16);
const MUTED = rgb(0.4, 0.42, 0.46);

/**
 * The standard PDF fonts write only the Windows-1252 characters; any other character of a name or
 * a remark prints as "?" instead of failing the whole report.
 */
const WIN_ANSI_EXTRA = '€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ';
const printable = (value: unknown): string =>
  [...String(value ?? '')]
    .map((ch) => (/[\x20-\x7e\xa0-\xff]/.test(ch) || WIN_ANSI_EXTRA.includes(ch) ? ch : ch === '\n' ? ' ' : '?'))
    .join('');

const titled = (value: unknown) =>
  textOf(value)
    .trim()
    .toLowerCase()
    .replace(/(^|\s)\S/g, (c) => c.toUpperCase());

interface Writer {
  text(value: unknown, x: number, options?: { size?: number; bold?: boolean; muted?: boolean; width?: number }): void;
  line(): void;
  down(by: number): void;
}

function writer(doc: PDFDocument, font: PDFFont, bold: PDFFont): Writer {
  let page: PDFPage = doc.addPage(A4);
  let y = A4[1] - MARGIN;
  const room = (needed: number) => {
    if (y - needed >= MARGIN) return;
    page = doc.addPage(A4);
    y = A4[1] - MARGIN;
  };
  return {
    text(value, x, { size = 10, bold: isBold = false, muted = false, width } = {}) {
      room(size + 4);
      const face = isBold ? bold : font;
      let out = printable(value);
      if (width) while (out.length > 1 && face.widthOfTextAtSize(out, size) > width) out = `${out.slice(0, -2)}…`;
      page.drawText(out, { x, y: y - size, size, font: face, color: muted ? MUTED : INK });
    },
    line() {
      room(6);
      page.drawLine({
        start: { x: MARGIN, y: y - 3 },
        end: { x: A4[0] - MARGIN, y: y - 3 },
        thickness: 0.5,
        color: MUTED,
      });
      y -= 6;
    },
    down(by) {
      y -= by;
      room(0);
    },
  };
}

/** The report card the server renders: letterhead, student, the subject summaries, totals, attendance and remarks. */
export async function terminalReportPdf(card: Data): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const school = (card.school ?? {}) as Data;
  const student = (card.student ?? {}) as Data;
  const term = (card.term ?? {}) as Data;
  const session = (term.session ?? card.session ?? {}) as Data;
  const section = (card.class ?? {}) as Data;
  const klass = (section.class ?? {}) as Data;
  const name = `${titled(student.firstName)} ${titled(student.lastName)}`.trim();
  doc.setTitle(`Terminal report — ${name}`);
  doc.setCreator('QEN Admin stand-in server');
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  const w = writer(doc, font, bold);

  w.text(titled(school.name) || 'School', MARGIN, { size: 18, bold: true });
  w.down(24);
  const year = numberOf(session.year);
  w.text(`${titled(term.name)} Report${year === null ? '' : ` ${year}/${year + 1}`} Academic Session`, MARGIN, {
    size: 12,
    muted: true,
  });
  w.down(22);
  const details: Array<[string, unknown]> = [
    ['Name', name],
    ['Student Id', student.studentId],
    ['Class', [titled(klass.name), textOf(section.section)].filter(Boolean).join(' ')],
    ['Position', card.position],
    ['Overall average', numberOf(card.overallAverage) === null ? '' : `${numberOf(card.overallAverage)}%`],
  ];
  for (const [label, value] of details) {
    if (value === null || value === undefined || value === '') continue;
    w.text(`${label}:`, MARGIN, { bold: true });
    w.text(value, MARGIN + 110);
    w.down(15);
  }
  w.down(8);

  const columns: Array<[string, number, number]> = [
    ['Subject', MARGIN, 170],
    ['Score', MARGIN + 175, 50],
    ['Grade', MARGIN + 230, 45],
    ['Remark', MARGIN + 280, 90],
    ['Class avg', MARGIN + 375, 60],
    ['Rank', MARGIN + 440, 55],
  ];
  for (const [head, x] of columns) w.text(head, x, { bold: true });
  w.down(14);
  w.line();
  const progress = Array.isArray(card.academicProgress) ? (card.academicProgress as Data[]) : [];
  for (const subject of progress) {
    const comparison = (subject.classComparison ?? {}) as Data;
    const cells = [
      titled(subject.subjectName),
      subject.cumulativeAverage ?? '',
      subject.grade ?? '',
      subject.performance ?? '',
      comparison.classAverage ?? '',
      comparison.rank ? `${comparison.rank} of ${comparison.classSize ?? '?'}` : '',
    ];
    cells.forEach((cell, i) => w.text(cell, columns[i][1], { width: columns[i][2] }));
    w.down(15);
  }
  if (progress.length === 0) {
    w.text('No subject scores for this term.', MARGIN, { muted: true });
    w.down(15);
  }
  w.line();
  w.down(10);

  const attendance = card.attendance as Data | null;
  if (attendance && numberOf(attendance.totalDays)) {
    w.text('Attendance:', MARGIN, { bold: true });
    w.text(
      `${attendance.daysPresent ?? 0}/${attendance.totalDays} days (${attendance.attendance ?? 0}%)`,
      MARGIN + 110,
    );
    w.down(18);
  }
  const remarks = (card.remarks ?? {}) as Data;
  for (const [label, value] of [
    ['Academic Summary', remarks.academicSummary],
    ['Behavioural Note', remarks.behavioralNote],
  ] as const) {
    w.text(label, MARGIN, { bold: true });
    w.down(14);
    w.text(textOf(value).trim() || 'Nill', MARGIN, { width: A4[0] - 2 * MARGIN });
    w.down(20);
  }
  return doc.save();
}
