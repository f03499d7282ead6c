import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { classLevelName } from '@/features/structure';
import {
  attendanceTooltip,
  bandLook,
  conductRemark,
  departmentChip,
  infractionsLine,
  scoreCircle,
  type PerformanceColors,
} from '../utils/studentList';
import { Ring } from './ScoreCircle';
import { TrendBadge } from './TrendBadge';
import staff from './StaffList.module.css';
import styles from './Students.module.css';

export type StudentRow = Record<string, unknown> & { id: string };

export interface StudentCardProps {
  student: StudentRow;
  PERFORMANCE_COLOR: PerformanceColors;
  showClass?: boolean;
  onView: (id: string) => void;
  classNames: readonly string[];
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

type SectionOf = { section?: string | null; class?: { classNum?: number | string | null } | null } | null;

/** "JSS 1 Section A": the class level and the section letter of a student's section. */
export function classLine(student: StudentRow, classNames: readonly string[]): string {
  const section = (typeof student.class === 'object' ? student.class : null) as SectionOf;
  if (!section) return '';
  return `${classLevelName(section.class?.classNum, classNames)} Section ${section.section ?? ''}`;
}

/** One student as a card: who, the term's average and trend, attendance, conduct and "View". */
export function StudentCard({ student, PERFORMANCE_COLOR, showClass, onView, classNames }: StudentCardProps) {
  const average = isNumber(student.averagePercentage) ? Math.round(student.averagePercentage) : null;
  const averageLook = bandLook(average, 'card', PERFORMANCE_COLOR);
  const rate = student.attendanceRate;
  const rateLook = bandLook(rate, 'card', PERFORMANCE_COLOR, false);
  const department = typeof student.department === 'string' && student.department ? student.department : null;
  const chip = department ? departmentChip(department) : null;
  const remark = conductRemark(student.behavioralPoints);
  const infractions = infractionsLine(student.infractions);
  const name = formatPersonName(student);
  return (
    <article className={staff.card} aria-label={name}>
      <div className={staff.cardTop}>
        <Avatar
          firstName={student.firstName as string}
          lastName={student.lastName as string}
          image={student.image as string}
        />
        <div className={staff.who}>
          <strong>{name}</strong>
          <span className={staff.muted}>{String(student.studentId ?? '')}</span>
          {showClass && <span className={staff.muted}>{classLine(student, classNames)}</span>}
        </div>
        {chip && (
          <span className={staff.chip} style={{ color: chip.color, borderColor: chip.color }}>
            <span aria-hidden="true">{chip.icon}</span> {chip.label}
          </span>
        )}
      </div>
      <div className={styles.score}>
        <Ring circle={scoreCircle(average, 52)} size={52} />
        <div>
          <div>Average Performance</div>
          {average === null ? (
            <div className={staff.muted}>No grades recorded yet</div>
          ) : (
            <>
              <div className={staff.muted}>{`${average}/100 Points`}</div>
              <div style={{ color: averageLook.color }}>{averageLook.label}</div>
              <TrendBadge difference={student.averagePercentageDifference} />
            </>
          )}
        </div>
      </div>
      {isNumber(rate) ? (
        <p style={{ color: rateLook.color }} title={attendanceTooltip(student)}>{`${rate}% attendance`}</p>
      ) : (
        <p className={staff.muted}>No attendance recorded yet</p>
      )}
      {remark && <p className={staff.quote}>{`"${remark}"`}</p>}
      <p className={infractions.muted ? staff.muted : undefined}>{infractions.text}</p>
      <button type="button" className={staff.view} title="View full details" onClick={() => onView(student.id)}>
        View
      </button>
    </article>
  );
}
