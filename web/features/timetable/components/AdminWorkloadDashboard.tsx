import { formatPersonName } from '@/core/format/personName';
import { KitPage, kitStyles, KitDialog } from '@/core/ui/compact/kit';
import { useAdminWorkload } from '../hooks/useAdminWorkload';
import { DAY_NAMES, loadLevel, slotTitle, type TeacherSchedule, type WorkloadRow } from '../utils/teacherSchedule';
import styles from './TeacherSchedule.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

/** The administrator's "Teaching Load": every teacher's periods and hours, each teacher's week on a click. */
export function AdminWorkloadDashboard() {
  const state = useAdminWorkload();
  const { teachers, stats } = state;
  return (
    <KitPage title="Teaching Load">
      {state.error && <p className={kitStyles.error}>Couldn&apos;t load workload data. Please try again.</p>}
      {state.fromDevice && (
        <p className={styles.notice}>
          Showing the schedules saved on this device. Connect to see the latest, with class names in each teacher&apos;s
          week.
        </p>
      )}
      {stats && (
        <div className={styles.counts}>
          <span>
            <strong>{stats.teacherCount}</strong> teachers
          </span>
          <span>
            <strong>{stats.avgPeriods}</strong> avg periods
          </span>
          <span>
            <strong>{stats.maxPeriods}</strong> busiest
          </span>
          <span>
            <strong>{stats.minPeriods}</strong> lightest
          </span>
        </div>
      )}
      {teachers.length === 0 ? (
        <EmptyState>
          {state.loading ? 'Loading workload…' : 'No workload data yet — approve some class timetables first.'}
        </EmptyState>
      ) : (
        <div className={styles.cards}>
          {teachers.map((row) => (
            <WorkloadRankRow
              key={row.teacher.id}
              row={row}
              maxPeriods={stats?.maxPeriods ?? 0}
              avgPeriods={stats?.avgPeriods ?? 0}
              onOpen={state.openTeacher}
            />
          ))}
        </div>
      )}
      {state.activeTeacherId && (
        <TeacherWeekModal
          schedule={state.activeSchedule}
          loading={state.scheduleLoading}
          onClose={state.closeTeacher}
        />
      )}
    </KitPage>
  );
}

export function WorkloadRankRow({
  row,
  maxPeriods,
  avgPeriods,
  onOpen,
}: {
  row: WorkloadRow;
  maxPeriods: number;
  avgPeriods: number;
  onOpen: (teacherId: string) => void;
}) {
  const level = loadLevel(row.totalPeriods, avgPeriods);
  const width = maxPeriods > 0 ? (row.totalPeriods / maxPeriods) * 100 : 0;
  const fill = [styles.barFill, level === 'over' && styles.barOver, level === 'under' && styles.barUnder]
    .filter(Boolean)
    .join(' ');
  return (
    <button type="button" className={styles.card} data-load={level ?? 'normal'} onClick={() => onOpen(row.teacher.id)}>
      <span className={styles.cardTitle}>{formatPersonName(row.teacher)}</span>
      <span className={styles.barTrack} style={{ flex: 1 }}>
        <span className={fill} style={{ width: `${width}%`, display: 'block' }} />
      </span>
      <span>{row.totalPeriods} periods</span>
      <span>{row.totalHours}h</span>
    </button>
  );
}

export function TeacherWeekModal({
  schedule,
  loading,
  onClose,
}: {
  schedule: TeacherSchedule | null;
  loading: boolean;
  onClose: () => void;
}) {
  const name = schedule?.teacher ? formatPersonName(schedule.teacher) : '';
  const title = name ? `${name} — Week` : 'Teacher Week';
  return (
    <KitDialog label={title} onClose={onClose} outsideCloses>
      <h2 className={kitStyles.modalTitle}>
        {title}{' '}
        <button type="button" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </h2>
      <div className={kitStyles.modalBody}>
        {!schedule ? (
          <p>{loading ? 'Loading schedule…' : 'No schedule found.'}</p>
        ) : (
          <div className={styles.week}>
            {schedule.days.map(({ day, periods }) => (
              <div key={day} className={styles.dayColumn}>
                <div className={styles.dayHead}>{DAY_NAMES[day] ?? day}</div>
                {periods.length === 0 ? (
                  <p>—</p>
                ) : (
                  periods.map((slot) => (
                    <div key={`${slot.period}:${slot.className ?? ''}`} className={styles.cardMeta}>
                      P{slot.period} {slotTitle(slot)}
                      {slot.className ? ` · ${slot.className}` : ''}
                    </div>
                  ))
                )}
              </div>
            ))}
          </div>
        )}
      </div>
    </KitDialog>
  );
}
