import { useMemo } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { KitBadge, KitButton, KitField, KitInput, KitPage, KitSelect, KitToolbar } from '@/core/ui/compact/kit';
import { usePeriodAttendanceBoard } from '../hooks/usePeriodAttendanceBoard';
import { MARK_STATUSES, STATUS_LABELS, type BoardRow } from '../utils/periodBoard';
import styles from './AdminAttendanceBoard.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

const STATUS_OPTIONS = [
  ['SCHEDULED', 'Not marked'],
  ...MARK_STATUSES.map((s) => [s, STATUS_LABELS[s]] as const),
] as const;

/** The administrator's board of a day's lessons per teacher, each marked by hand. */
export function AdminAttendanceBoard() {
  const schoolId = useSchoolIdForRole('admin') ?? null;
  const board = usePeriodAttendanceBoard({}, schoolId);
  const teachers = useLoadFromDB({ store: 'teachers', pageSize: 200 });
  const teacherOptions = useMemo(
    () =>
      (teachers.items as Array<Record<string, unknown>>).map(
        (t) => [String(t.id), formatPersonName(t as { firstName?: string; lastName?: string })] as const,
      ),
    [teachers.items],
  );
  return (
    <KitPage title="Attendance">
      <KitToolbar>
        <KitField label="Date">
          <KitInput type="date" value={board.dateInputValue} onChange={(e) => board.changeDate(e.target.value)} />
        </KitField>
        <KitField label="Status">
          <KitSelect
            value={board.statusFilter}
            onChange={(e) => board.setStatusFilter(e.target.value)}
            placeholder="All"
            options={STATUS_OPTIONS}
          />
        </KitField>
        <KitField label="Teacher">
          <KitSelect
            value={board.teacherFilter}
            onChange={(e) => board.setTeacherFilter(e.target.value)}
            placeholder="All teachers"
            options={teacherOptions}
          />
        </KitField>
      </KitToolbar>
      {board.rows.length === 0 ? (
        <EmptyState>
          {board.loading
            ? 'Loading attendance…'
            : `No scheduled periods for this day${board.statusFilter ? ' matching that status' : ''}.`}
        </EmptyState>
      ) : (
        board.byTeacher.map((group) => (
          <section key={group.teacher?.id ?? ''} className={styles.group}>
            <h2 className={styles.groupTitle}>{formatPersonName(group.teacher ?? {})}</h2>
            {group.rows.map((row) => (
              <PeriodMarkRow
                key={row.id}
                row={row}
                onMark={(status) => void board.markAttendance(row, status)}
                marking={board.marking}
              />
            ))}
          </section>
        ))
      )}
    </KitPage>
  );
}

export function PeriodMarkRow({
  row,
  onMark,
  marking,
}: {
  row: BoardRow;
  onMark: (status: string) => void;
  marking: boolean;
}) {
  return (
    <div className={styles.row} data-status={row.status} data-period={row.period ?? 0}>
      <span className={styles.period}>P{row.period}</span>
      <div className={styles.lesson}>
        <div>{row.subject?.name || row.event || 'Class'}</div>
        <div className={styles.meta}>
          {row.classSection?.section ?? ''}
          {row.timeStart ? ` · ${row.timeStart}` : ''}
        </div>
      </div>
      <div className={styles.marks}>
        {row.status === 'SCHEDULED' && <KitBadge tone="muted">Not marked</KitBadge>}
        {MARK_STATUSES.map((status) => (
          <KitButton
            key={status}
            kind={row.status === status ? 'primary' : 'ghost'}
            className={row.status === status ? styles.on : undefined}
            aria-pressed={row.status === status}
            disabled={marking}
            onClick={() => onMark(status)}
          >
            {STATUS_LABELS[status]}
          </KitButton>
        ))}
      </div>
    </div>
  );
}
