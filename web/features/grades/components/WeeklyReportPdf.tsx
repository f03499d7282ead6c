import { titleCase } from '@/core/format/textCase';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import { renderReactPdf, type ReactPdf } from '@/core/ui/documents/reactPdf';
import { enqueueDownload } from '@/core/ui/downloads/downloadManager';
import { htmlToPlainText, listOf, subjectLabel } from '../utils/weeklyReport';

type Rec = Record<string, unknown>;

export interface WeeklyReportPdfProps {
  reports: readonly Rec[];
  school: Rec | null | undefined;
  /** The class label printed for a report ("JSS 1 A"); nothing prints an empty label. */
  classLabelOf: (report: Rec) => string | null | undefined;
}

const TEAL = '#0d9488';
const GREY = '#555';
const RULE = '#d9d9d9';
const DAY = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });

const obj = (value: unknown): Rec => (typeof value === 'object' && value !== null ? (value as Rec) : {});
const filled = (value: unknown): boolean => value !== null && value !== undefined && String(value).trim() !== '';
const dash = (value: unknown): string => (filled(value) ? String(value) : '—');

/** "4 Mar 2024", read in UTC; "—" for no date. */
function pdfDate(value: unknown): string {
  if (!filled(value)) return '—';
  const date = new Date(String(value));
  return Number.isNaN(date.getTime()) ? '—' : DAY.format(date);
}

function studentName(report: Rec): string {
  const s = obj(report.student);
  const joined = `${String(s.firstName ?? '')} ${String(s.lastName ?? '')}`.trim();
  return joined ? titleCase(joined) : 'Student';
}

/** "4 of 5 days (80%)"; the percentage alone without a day count; "—" with neither. */
export function pdfAttendance(report: Rec): string {
  const attendance = obj(obj(report.behavioralNotes).attendance);
  const percent = report.attendancePercentage;
  if (filled(attendance.totalSchoolDays)) {
    return `${Number(attendance.daysPresent) || 0} of ${String(attendance.totalSchoolDays)} days (${Number(percent) || 0}%)`;
  }
  return filled(percent) ? `${String(percent)}%` : '—';
}

/** The file the download centre saves the reports under. */
export function weeklyReportsFileName(reports: readonly Rec[]): string {
  if (reports.length !== 1) return `Weekly reports (${reports.length}).pdf`;
  const s = obj(reports[0].student);
  const name = `${String(s.firstName ?? '')} ${String(s.lastName ?? '')}`.trim() || 'student';
  return `Weekly report - ${name} - ${String(reports[0].weekStart ?? '').slice(0, 10)}.pdf`;
}

/** One A4 page group per report, in the order given. */
export function WeeklyReportPdf({ pdf, reports, school, classLabelOf }: WeeklyReportPdfProps & { pdf: ReactPdf }) {
  const { Document, Page, Text, View, StyleSheet } = pdf;
  const s = StyleSheet.create({
    page: { padding: 32, fontFamily: 'Helvetica', fontSize: 10, color: '#111' },
    school: { fontFamily: 'Helvetica-Bold', fontSize: 15, color: TEAL },
    address: { fontSize: 8.5, color: GREY },
    title: { fontFamily: 'Helvetica-Bold', fontSize: 12, marginTop: 8, marginBottom: 6 },
    heading: { fontFamily: 'Helvetica-Bold', fontSize: 10.5, color: TEAL, marginTop: 12, marginBottom: 4 },
    grid: { flexDirection: 'row', flexWrap: 'wrap' },
    info: { width: '50%', marginBottom: 6 },
    label: { fontSize: 8.5, color: GREY },
    value: { fontFamily: 'Helvetica-Bold' },
    row: { flexDirection: 'row', borderBottomWidth: 1, borderBottomColor: RULE, paddingVertical: 3 },
    headRow: { borderTopWidth: 1, borderTopColor: RULE },
    headCell: { fontFamily: 'Helvetica-Bold', fontSize: 8.5 },
    muted: { color: GREY },
    paragraph: { lineHeight: 1.4 },
    footer: { position: 'absolute', bottom: 20, left: 32, right: 32, textAlign: 'center', fontSize: 8, color: GREY },
  });
  const home = obj(school);
  const schoolName = typeof home.name === 'string' ? home.name : '';
  const address = obj(home.address);
  const addressLine = ['street', 'city', 'state', 'country']
    .map((k) => address[k])
    .filter(filled)
    .join(', ');
  const widths = ['26%', '14%', '12%', '18%', '30%'];
  const info = (label: string, value: string) => (
    <View style={s.info} key={label}>
      <Text style={s.label}>{label}</Text>
      <Text style={s.value}>{value || '—'}</Text>
    </View>
  );
  const title = reports.length === 1 ? 'Weekly report' : `${reports.length} weekly reports`;
  return (
    <Document title={title}>
      {reports.map((report, index) => {
        const name = studentName(report);
        const student = obj(report.student);
        const notes = obj(report.behavioralNotes);
        const entries = listOf<Rec>(report.academicProgress).map(obj);
        const strengths = listOf<unknown>(report.strengths).filter(filled);
        const areas = listOf<unknown>(report.areasForImprovement).filter(filled);
        return (
          <Page size="A4" style={s.page} key={`${String(report.id)}-${index}`}>
            <Text style={s.school}>{schoolName}</Text>
            {addressLine ? <Text style={s.address}>{addressLine}</Text> : null}
            <Text style={s.title}>Weekly Report</Text>
            <View style={s.grid}>
              {info('Student', name)}
              {info('Student ID', dash(student.studentId))}
              {info('Class', classLabelOf(report) ?? '')}
              {info('Week', `${pdfDate(report.weekStart)} – ${pdfDate(report.weekEnd)}`)}
              {info('Attendance', pdfAttendance(report))}
              {info(
                'Overall',
                filled(report.overallPerformance) ? humanizeEnum(String(report.overallPerformance)) : '—',
              )}
            </View>
            <Text style={s.heading}>Academic progress</Text>
            {entries.length === 0 ? (
              <Text style={s.muted}>No subjects recorded this week.</Text>
            ) : (
              <View>
                <View style={[s.row, s.headRow]}>
                  {['Subject', 'Homework', 'Grade', 'Performance', 'Comment'].map((head, i) => (
                    <Text key={head} style={[s.headCell, { width: widths[i] }]}>
                      {head}
                    </Text>
                  ))}
                </View>
                {entries.map((entry, i) => {
                  const homework = entry.homework ? obj(entry.homework) : null;
                  const comment = htmlToPlainText(entry.manualComment) || htmlToPlainText(entry.autoGeneratedComment);
                  const cells = [
                    subjectLabel(entry.subjectName),
                    homework ? `${Number(homework.totalSubmitted) || 0}/${Number(homework.totalAssigned) || 0}` : '—',
                    filled(entry.averageGrade) ? `${String(entry.averageGrade)}%` : '—',
                    filled(entry.performance) ? humanizeEnum(String(entry.performance)) : '—',
                    comment || '—',
                  ];
                  return (
                    <View style={s.row} wrap={false} key={i}>
                      {cells.map((cell, c) => (
                        <Text key={c} style={{ width: widths[c] }}>
                          {cell}
                        </Text>
                      ))}
                    </View>
                  );
                })}
              </View>
            )}
            {strengths.length > 0 ? <Text style={s.heading}>Strengths</Text> : null}
            {strengths.map((item, i) => (
              <Text key={i}>• {htmlToPlainText(item)}</Text>
            ))}
            {areas.length > 0 ? <Text style={s.heading}>Areas for improvement</Text> : null}
            {areas.map((item, i) => (
              <Text key={i}>• {htmlToPlainText(item)}</Text>
            ))}
            <Text style={s.heading}>Behaviour</Text>
            <View style={s.grid}>
              {info('Conduct', filled(notes.conduct) ? humanizeEnum(String(notes.conduct)) : '—')}
              {info('Behaviour points', dash(notes.behavioralPoints))}
            </View>
            {filled(notes.notes) ? <Text style={s.paragraph}>{htmlToPlainText(notes.notes)}</Text> : null}
            {filled(report.teacherComments) ? (
              <>
                <Text style={s.heading}>Teacher&apos;s comment</Text>
                <Text style={s.paragraph}>{htmlToPlainText(report.teacherComments)}</Text>
              </>
            ) : null}
            <Text style={s.footer} fixed>
              {`${schoolName} · Weekly report for ${name}`}
            </Text>
          </Page>
        );
      })}
    </Document>
  );
}

/** The reports' PDF as bytes. */
export function renderWeeklyReportsPdf(props: WeeklyReportPdfProps): Promise<Uint8Array> {
  return renderReactPdf((pdf) => <WeeklyReportPdf pdf={pdf} {...props} />);
}

export const PDF_FAILED_NOTICE = "Couldn't make the PDF. Try again.";

/** Makes the reports' PDF and hands it to the download centre; answers the file name. */
export async function downloadWeeklyReportsPdf(props: WeeklyReportPdfProps): Promise<string> {
  const bytes = await renderWeeklyReportsPdf(props);
  const fileName = weeklyReportsFileName(props.reports);
  enqueueDownload({ blob: new Blob([bytes as BlobPart], { type: 'application/pdf' }), fileName });
  return fileName;
}
