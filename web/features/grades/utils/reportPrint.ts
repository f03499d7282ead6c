/**
 * A weekly or mid-term report as a printed page. Every value is escaped as it is placed; the
 * teacher's comments are rich text and go through the rich-text sanitiser instead, so their
 * formatting prints while anything that could run does not. Parents' feedback is plain text.
 */
import { titleCase } from '@/core/format/textCase';
import { html, htmlDocument, printHtml, sanitizedHtml, type PrintOptions, type SafeHtml } from '@/core/ui/print';
import { localDayOf, subjectLabel } from './weeklyReport';

type Rec = Record<string, unknown>;

export type ReportKind = 'weekly' | 'midterm';

/** What differs between the two kinds of printed report. */
const KINDS: Record<
  ReportKind,
  { title: string; attendance: [string, string, string, string]; average: string; period: (r: Rec) => string }
> = {
  weekly: {
    title: 'Weekly Report',
    attendance: ['daysPresent', 'daysAbsent', 'daysExcused', 'tardiness'],
    average: 'averageGrade',
    period: (r) => `Week of ${printDate(r.weekStart)} – ${printDate(r.weekEnd)}`,
  },
  midterm: {
    title: 'Mid-term Report',
    attendance: ['totalDaysPresent', 'totalDaysAbsent', 'totalDaysExcused', 'totalTardiness'],
    average: 'cumulativeAverage',
    period: (r) => {
      const term = obj(r.term).name;
      const period = obj(r.midTermPeriod);
      const name = typeof term === 'string' ? term : '';
      return period.startDate ? `${name} · ${printDate(period.startDate)} – ${printDate(period.endDate)}` : name;
    },
  },
};

const DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });

const obj = (value: unknown): Rec => (typeof value === 'object' && value !== null ? (value as Rec) : {});
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const filled = (value: unknown): boolean => value !== null && value !== undefined && String(value).trim() !== '';
const orDash = (value: unknown): unknown => (filled(value) ? value : '—');

/** The calendar day a stored date text names, "05 Mar 2025"; "—" for none. */
function printDate(value: unknown): string {
  const day = localDayOf(value);
  return day ? DAY.format(day) : '—';
}

const CSS = `
body { font-family: Georgia, serif; color: #111; margin: 32px 40px 80px; }
.head { display: flex; align-items: center; gap: 12px; border-bottom: 2px solid #1D4ED8; padding-bottom: 10px; }
.logo { width: 56px; height: 56px; object-fit: contain; }
.tile { width: 56px; height: 56px; background: #EFF6FF; color: #1D4ED8; display: flex; align-items: center;
  justify-content: center; font-size: 26px; font-weight: bold; }
.school { font-size: 18px; font-weight: bold; color: #1D4ED8; }
.address { font-size: 11px; color: #666; }
.period { font-size: 13px; color: #555; }
h2 { font-size: 11px; text-transform: uppercase; letter-spacing: 0.08em; color: #888; border-bottom: 1px solid #ddd;
  padding-bottom: 4px; margin-top: 20px; }
.cells { display: flex; gap: 8px; }
.cell { flex: 1; text-align: center; }
.cell b { display: block; font-size: 20px; }
.cell span { font-size: 10px; text-transform: uppercase; }
table { width: 100%; border-collapse: collapse; font-size: 12px; }
th, td { text-align: left; padding: 4px; border-bottom: 1px solid #eee; }
.box { font-size: 12px; background: #f5f5f5; border-left: 3px solid #1D4ED8; padding: 8px; }
.tag { display: inline-block; border-radius: 10px; padding: 2px 8px; margin: 2px; font-size: 11px; border: 1px solid; }
.blue { background: #EFF6FF; color: #1D4ED8; border-color: #BFDBFE; }
.amber { background: #FFFBEB; color: #B45309; border-color: #FDE68A; }
.foot { position: fixed; bottom: 0; left: 40px; right: 40px; border-top: 1px solid #ddd; font-size: 10px; color: #999;
  display: flex; justify-content: space-between; padding-top: 4px; }
`;

function header(school: Rec): SafeHtml {
  const name = typeof school.name === 'string' ? school.name : '';
  const logo = obj(school.branding).logo;
  const address = obj(school.address);
  const line = ['street', 'city', 'state', 'zip', 'country']
    .map((k) => address[k])
    .filter(filled)
    .join(', ');
  const mark = filled(logo)
    ? html`<img class="logo" src="${logo}" alt="" />`
    : name
      ? html`<div class="tile">${name.charAt(0).toUpperCase()}</div>`
      : null;
  return html`<div class="head">
    ${mark}
    <div>${name && html`<div class="school">${name}</div>`} ${line && html`<div class="address">${line}</div>`}</div>
  </div>`;
}

function tags(items: unknown[], tone: 'blue' | 'amber'): SafeHtml {
  return html`${items.map((item) => html`<span class="tag ${tone}">${item}</span>`)}`;
}

function subjects(report: Rec, averageField: string): SafeHtml | null {
  const entries = list(report.academicProgress).map(obj);
  if (entries.length === 0) return null;
  const rows = entries.map((entry) => {
    const homework = entry.homework ? obj(entry.homework) : null;
    const average = Number(entry[averageField]);
    const hasAverage = filled(entry[averageField]) && Number.isFinite(average);
    const comment = [entry.manualComment, entry.autoGeneratedComment].find(filled) ?? '—';
    return html`<tr>
      <td>${subjectLabel(entry.subjectName)}</td>
      <td>${orDash(homework?.totalSubmitted)}/${orDash(homework?.totalAssigned)}</td>
      <td>${hasAverage ? `${Math.round(average)}%` : '—'}</td>
      <td>${orDash(entry.performance)}</td>
      <td>${comment}</td>
    </tr>`;
  });
  return html`<h2>Academic Progress</h2>
    <table>
      <thead>
        <tr>
          <th>Subject</th>
          <th>Homework</th>
          <th>Average</th>
          <th>Performance</th>
          <th>Comment</th>
        </tr>
      </thead>
      <tbody>
        ${rows}
      </tbody>
    </table>`;
}

/** The printed report as a document for `printHtml`. */
export function reportPrintDocument(report: Rec, school: Rec | null | undefined, kind: ReportKind = 'weekly') {
  const k = KINDS[kind] ?? KINDS.weekly;
  const home = obj(school);
  const student = obj(report.student);
  const name = titleCase(`${student.firstName ?? ''} ${student.lastName ?? ''}`);
  const notes = obj(report.behavioralNotes);
  const attendance = obj(notes.attendance);
  const labels = ['Present', 'Absent', 'Excused', 'Tardiness'];
  const strengths = list(report.strengths).filter(filled);
  const areas = list(report.areasForImprovement).filter(filled);
  const recommendations = list(report.recommendations).filter(filled);
  const schoolName = typeof home.name === 'string' ? home.name : '';
  const body = html`${header(home)}
    <h1>${name} — ${k.title}</h1>
    <div class="period">${k.period(report)}</div>
    <h2>Attendance</h2>
    <div class="cells">
      ${k.attendance.map(
        (field, i) => html`<div class="cell"><b>${Number(attendance[field]) || 0}</b><span>${labels[i]}</span></div>`,
      )}
    </div>
    ${subjects(report, k.average)}
    <h2>Behaviour &amp; Conduct</h2>
    <div class="cells">
      <div>Conduct: ${orDash(notes.conduct)}</div>
      <div>Behavioral Points: ${orDash(notes.behavioralPoints)}</div>
    </div>
    ${filled(notes.notes) && html`<div class="box">${notes.notes}</div>`}
    ${
      strengths.length > 0 &&
      html`<h2>Strengths</h2>
        ${tags(strengths, 'blue')}`
    }
    ${
      areas.length > 0 &&
      html`<h2>Areas for Improvement</h2>
        ${tags(areas, 'amber')}`
    }
    ${
      recommendations.length > 0 &&
      html`<h2>Recommendations</h2>
        ${tags(recommendations, 'blue')}`
    }
    ${
      filled(report.teacherComments) &&
      html`<h2>Teacher's Comments</h2>
        <div class="box">${sanitizedHtml(String(report.teacherComments))}</div>`
    }
    ${
      filled(report.parentComments) &&
      html`<h2>Parent Feedback</h2>
        <div class="box">${report.parentComments}</div>`
    }
    <div class="foot"><span>${schoolName}</span><span>Powered by mirevaldTanso</span></div>`;
  return htmlDocument({ title: `${k.title} — ${name}`, css: CSS, body });
}

/** The whole printed document as text. */
export function ReportPrintHtml(report: Rec, school: Rec | null | undefined, kind: ReportKind = 'weekly'): string {
  return reportPrintDocument(report, school, kind).toString();
}

/** Opens the print dialog for the report; resolves once the print frame is gone. */
export function printReport(
  report: Rec,
  school: Rec | null | undefined,
  kind: ReportKind = 'weekly',
  options?: PrintOptions,
): Promise<void> {
  return printHtml(reportPrintDocument(report, school, kind), options);
}
