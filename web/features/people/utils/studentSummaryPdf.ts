/**
 * The table row's "↓ PDF": one student's line of the list on a page of its own — who, class,
 * department, the term's average with its change, and attendance — for printing or sending on.
 */
import type { TDocumentDefinitions } from 'pdfmake/interfaces';
import { formatPersonName } from '@/core/format/personName';
import { attendanceTooltip, trendMark } from './studentList';

type Row = Record<string, unknown>;

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** The document's rows of label and value. */
export function studentSummaryRows(student: Row, classText: string): Array<[string, string]> {
  const average = isNumber(student.averagePercentage) ? `${Math.round(student.averagePercentage)}%` : 'No record';
  const mark = trendMark(student.averagePercentageDifference);
  const rate = isNumber(student.attendanceRate) ? `${student.attendanceRate}%` : 'No record';
  const detail = attendanceTooltip(student);
  return [
    ['Admission number', String(student.studentId ?? '')],
    ['Class', classText || '—'],
    ['Department', typeof student.department === 'string' && student.department ? student.department : '—'],
    ['Sex', String(student.sex ?? '')],
    ['Average Performance', mark ? `${average} (${mark.word}, ${mark.value}%)` : average],
    ['Attendance Rate', detail ? `${rate} (${detail})` : rate],
  ];
}

export function studentSummaryDocument(student: Row, classText: string): TDocumentDefinitions {
  return {
    info: { title: formatPersonName(student) },
    content: [
      { text: formatPersonName(student), fontSize: 18, bold: true, margin: [0, 0, 0, 12] },
      {
        table: { widths: ['auto', '*'], body: studentSummaryRows(student, classText).map(([k, v]) => [k, v]) },
        layout: 'lightHorizontalLines',
      },
    ],
  };
}

/** A file name from the admission number, else the id, kept to safe characters. */
export const studentSummaryFileName = (student: Row) =>
  `${String(student.studentId || student.id || 'student').replace(/[^A-Za-z0-9_-]+/g, '-')}.pdf`;
