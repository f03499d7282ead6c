/**
 * The health report as a PDF: the month, the headline figures, the issues with their actions and
 * what happened to last month's actions, drawn with pdf-lib's standard Helvetica.
 */
import { PDFDocument, StandardFonts, rgb, type PDFFont, type PDFPage } from 'pdf-lib';
import type { ActionData } from './healthActions.js';
import type { ReportData } from './healthReports.js';

const WIDTH = 595;
const HEIGHT = 842;
const MARGIN = 50;

/** Helvetica speaks WinAnsi only: anything outside it (₦, arrows) is spelt out or dropped. */
const printable = (text: string) =>
  text
    .replace(/₦/g, 'NGN ')
    .replace(/[’‘]/g, "'")
    .replace(/[^\x20-\x7e\u00a0-\u00ff\u2013\u2014]/g, '');

class Writer {
  private page: PDFPage;
  private y = HEIGHT - MARGIN;

  constructor(
    private readonly doc: PDFDocument,
    private readonly font: PDFFont,
    private readonly bold: PDFFont,
  ) {
    this.page = doc.addPage([WIDTH, HEIGHT]);
  }

  line(text: string, options: { size?: number; bold?: boolean; gap?: number } = {}) {
    const size = options.size ?? 10;
    const font = options.bold ? this.bold : this.font;
    for (const part of this.wrap(printable(text), font, size)) {
      if (this.y < MARGIN + size) {
        this.page = this.doc.addPage([WIDTH, HEIGHT]);
        this.y = HEIGHT - MARGIN;
      }
      this.page.drawText(part, { x: MARGIN, y: this.y - size, size, font, color: rgb(0.1, 0.1, 0.1) });
      this.y -= size + 4;
    }
    this.y -= options.gap ?? 0;
  }

  private wrap(text: string, font: PDFFont, size: number): string[] {
    const words = text.split(' ');
    const lines: string[] = [];
    let current = '';
    for (const word of words) {
      const next = current ? `${current} ${word}` : word;
      if (font.widthOfTextAtSize(next, size) > WIDTH - 2 * MARGIN && current) {
        lines.push(current);
        current = word;
      } else current = next;
    }
    lines.push(current);
    return lines;
  }
}

const pct = (n: number | null | undefined) => (n == null ? 'Not measured' : `${n}%`);

/** Answers the PDF's bytes. */
export async function healthReportPdf(
  report: ReportData,
  actions: ActionData[],
  schoolName: string,
): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  doc.setTitle(`School Health Report — ${report.label}`);
  const w = new Writer(
    doc,
    await doc.embedFont(StandardFonts.Helvetica),
    await doc.embedFont(StandardFonts.HelveticaBold),
  );
  w.line(schoolName, { size: 12 });
  w.line(`School Health Report — ${report.label}`, { size: 18, bold: true });
  w.line(report.provisional ? 'Provisional: the month is not final yet.' : 'Final report.', { gap: 10 });
  w.line('Headline figures', { size: 13, bold: true });
  w.line(`Attendance rate: ${pct(report.attendanceTrend.currentRate)}`);
  w.line(`Academic average: ${pct(report.academicTrend.currentAverage)}`);
  w.line(`Disciplinary incidents: ${report.disciplinaryTrend.currentCount}`);
  const r = report.riskDistribution;
  w.line(`Students at risk: high ${r.high}, medium ${r.medium}, low ${r.low} of ${r.total}`);
  w.line(`Staff on-time rate: ${pct(report.staffPunctuality.onTimeRate)}`, { gap: 10 });
  if (report.issues?.length) {
    w.line('What needs attention', { size: 13, bold: true });
    for (const issue of report.issues) {
      w.line(`${issue.rank}. ${issue.title}`, { bold: true });
      w.line(issue.why);
      for (const e of issue.evidence) w.line(`- ${e}`);
      const action = actions.find((a) => a.issueKey === issue.key);
      w.line(`Action: ${action ? `${action.title} (given to ${action.ownerName})` : issue.suggestedAction}`, {
        gap: 6,
      });
    }
  }
  if (report.followUp?.length) {
    w.line('Last month’s actions: what happened', { size: 13, bold: true });
    for (const f of report.followUp) w.line(`${f.title} — ${f.status}. ${f.text}`);
  }
  return doc.save();
}
