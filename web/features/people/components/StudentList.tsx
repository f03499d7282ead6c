import { makePdf } from '@/core/ui/documents/pdfMaker';
import { enqueueDownload } from '@/features/downloads';
import { attendanceTooltip, bandLook, type PerformanceColors } from '../utils/studentList';
import type { SortColumn, SortState } from '../utils/staffList';
import { studentSummaryDocument, studentSummaryFileName } from '../utils/studentSummaryPdf';
import { classLine, type StudentRow } from './StudentCard';
import { TrendArrow } from './TrendBadge';
import { PersonCell, SortableHead } from './ListParts';
import staff from './StaffList.module.css';
import styles from './Students.module.css';

export interface StudentListProps {
  students: readonly StudentRow[];
  sort: SortState;
  changeSort: (column: SortColumn) => void;
  PERFORMANCE_COLOR: PerformanceColors;
  showClass?: boolean;
  onView: (id: string) => void;
  classNames: readonly string[];
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

async function downloadSummary(student: StudentRow, classText: string) {
  const bytes = await makePdf(studentSummaryDocument(student, classText));
  enqueueDownload({
    blob: new Blob([new Uint8Array(bytes)], { type: 'application/pdf' }),
    fileName: studentSummaryFileName(student),
  });
}

/** The students as a table whose headings sort it. */
export function StudentList({
  students,
  sort,
  changeSort,
  PERFORMANCE_COLOR,
  showClass,
  onView,
  classNames,
}: StudentListProps) {
  const columns: Array<[string, SortColumn]> = [
    ['Student', 'name'],
    ...(showClass ? [['Class', 'class'] as [string, SortColumn]] : []),
    ['Department', 'department'],
    ['Sex', 'sex'],
    ['Average Performance', 'averagePercentage'],
    ['Attendance Rate', 'attendanceRate'],
  ];
  return (
    <table className={staff.table}>
      <SortableHead columns={columns} sort={sort} onSort={changeSort} />
      <tbody>
        {students.map((student) => {
          const average = isNumber(student.averagePercentage) ? Math.round(student.averagePercentage) : null;
          const rate = isNumber(student.attendanceRate) ? student.attendanceRate : null;
          const classText = classLine(student, classNames);
          return (
            <tr key={student.id}>
              <PersonCell record={student} detail={student.studentId} />
              {showClass && <td>{classText}</td>}
              <td>{typeof student.department === 'string' && student.department ? student.department : '—'}</td>
              <td>{String(student.sex ?? '')}</td>
              {average === null ? (
                <td>No record</td>
              ) : (
                <td className={styles.figure}>
                  <span style={{ color: bandLook(average, 'table', PERFORMANCE_COLOR).color }}>{`${average}%`}</span>
                  <TrendArrow difference={student.averagePercentageDifference} />
                </td>
              )}
              {rate === null ? (
                <td>No record</td>
              ) : (
                <td
                  className={styles.figure}
                  style={{ color: bandLook(rate, 'table', PERFORMANCE_COLOR, false).color }}
                  title={attendanceTooltip(student)}
                >{`${rate}%`}</td>
              )}
              <td>
                <div className={styles.actions}>
                  <button type="button" className={staff.linkButton} onClick={() => onView(student.id)}>
                    ✏ View
                  </button>
                  <button
                    type="button"
                    className={staff.linkButton}
                    onClick={() => void downloadSummary(student, classText)}
                  >
                    ↓ PDF
                  </button>
                </div>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
