import { useMutation, useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { errorText } from '@/core/data/errors';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { startOfUtcDay } from '@/core/format/utcDay';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, type KitTone } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  GET_STAFF_ATTENDANCE_STATS,
  MARK_STAFF_ATTENDANCE,
  MY_TIMETABLE_RECOVERY_ACCESS,
  UPDATE_STAFF_ATTENDANCE,
} from '../api/staffAttendance';
import { attendanceTrend, localDayKey } from '../utils/figures';
import { OFFLINE_MARKING_NOTE, type Rec } from '../utils/register';
import { staffLocalCopy, type StaffRecord } from '../utils/staffAttendance';
import {
  mayPlanCover,
  ROSTER_STATUSES,
  rosterRows,
  staffDayFigures,
  staffTypeLabel,
  type StaffTypeFilter,
} from '../utils/staffRoster';
import styles from './AdminStudentAttendance.module.css';
import { AttendanceFigures } from './AttendanceFigures';

const TONES: Readonly<Record<string, KitTone>> = {
  PRESENT: 'ok',
  ABSENT: 'bad',
  EXCUSED: 'muted',
  ON_LEAVE: 'warn',
  NOT_MARKED: 'muted',
};
/** "On Leave" for ON_LEAVE: a status in title case, word by word. */
const statusText = (status: string) => titleCase(status.replace(/_/g, ' '));
const TYPE_CHOICES: ReadonlyArray<readonly [StaffTypeFilter, string]> = [
  ['ALL', 'All staff'],
  ['TEACHERS', 'Teachers'],
  ['NON_TEACHING', 'Non-teaching'],
];

interface StatsAnswer {
  adminStaffAttendanceStats?: { lateCount?: number | null } | null;
}

/** The administrator's daily roster of every staff member: the day's tiles, a 30-day trend and one-click marking. */
export function AdminStaffAttendance() {
  const notify = useNotify();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const [day, setDay] = useState(() => localDayKey(new Date()));
  const [typeFilter, setTypeFilter] = useState<StaffTypeFilter>('ALL');
  const [busyRow, setBusyRow] = useState<string | null>(null);
  const [coverFor, setCoverFor] = useState<string | null>(null);
  const [mark] = useMutation(MARK_STAFF_ATTENDANCE, { errorPolicy: 'all' });
  const [update] = useMutation(UPDATE_STAFF_ATTENDANCE, { errorPolicy: 'all' });

  const staff = useLoadFromDB({ store: 'staff', pageSize: 500 });
  const dayFilter = useMemo(() => ({ date: startOfUtcDay(day).toISOString() }), [day]);
  const dayRecords = useLoadFromDB({ store: 'staff_attendance_with_details', filters: dayFilter, pageSize: 500 });
  const trendRecords = useLoadFromDB({ store: 'staff_attendance_with_details', pageSize: 2000 });
  const stats = useQuery<StatsAnswer>(GET_STAFF_ATTENDANCE_STATS, {
    variables: { schoolId, startDate: day, endDate: day },
    skip: !isOnline || !schoolId,
    errorPolicy: 'all',
  });
  const access = useQuery<{ myTimetableRecoveryAccess?: { canPlan?: boolean } }>(MY_TIMETABLE_RECOVERY_ACCESS, {
    skip: !isOnline,
    fetchPolicy: 'no-cache',
  });

  const roster = staff.items as Rec[];
  const records = dayRecords.items as Rec[];
  const serverLate = stats.data?.adminStaffAttendanceStats?.lateCount;
  const figures = staffDayFigures(roster.length, records, typeof serverLate === 'number' ? serverLate : null);
  const trend = useMemo(() => attendanceTrend(trendRecords.items as Rec[]), [trendRecords.items]);
  const rows = useMemo(() => rosterRows(roster, records, typeFilter), [roster, records, typeFilter]);
  const canPlan = access.data?.myTimetableRecoveryAccess?.canPlan === true;

  const setStatus = async (person: Rec, record: Rec | null, status: string) => {
    const id = String(person.id);
    setBusyRow(id);
    try {
      const answer = record
        ? await update({ variables: { input: { id: String(record.id), status } } })
        : await mark({
            variables: { input: { staffId: id, date: startOfUtcDay(day).toISOString(), status, schoolId } },
          });
      if (answer.errors?.length) throw answer.errors[0];
      const data = answer.data as Record<string, StaffRecord | undefined> | null | undefined;
      const saved = data?.updateStaffAttendance ?? data?.markStaffAttendance;
      notify('success', `${formatPersonName(person)} marked ${statusText(status)}`);
      // The server's own answer: kept as a clean copy, never queued to be sent back, where it could
      // overwrite a correction made after it.
      if (saved) await DB.put('staff_attendance', staffLocalCopy(saved, schoolId, id), false);
      void dayRecords.reload();
    } catch (error) {
      notify('error', errorText(error, 'Could not save attendance.'));
    } finally {
      setBusyRow(null);
    }
  };

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1>Staff attendance</h1>
          <p>Daily attendance for teachers and non-teaching staff</p>
        </div>
        {!isOnline && <KitBadge tone="warn">Offline — viewing only</KitBadge>}
      </header>
      <div className={styles.controls}>
        <input
          type="date"
          aria-label="Date"
          value={day}
          max={localDayKey(new Date())}
          onChange={(e) => e.target.value && setDay(e.target.value)}
        />
        <div role="group" aria-label="Staff type">
          {TYPE_CHOICES.map(([value, label]) => (
            <button
              key={value}
              type="button"
              aria-pressed={typeFilter === value}
              className={typeFilter === value ? styles.current : undefined}
              onClick={() => setTypeFilter(value)}
            >
              {label}
            </button>
          ))}
        </div>
      </div>
      <AttendanceFigures
        figures={figures}
        count={roster.length}
        onLeave={figures.onLeave}
        late={['Late arrivals', figures.lateArrivals]}
        trendTitle="Attendance trend — last 30 days"
        trend={trend}
      />
      <section aria-label="Roster">
        <div className={styles.listHead}>
          <h2>Roster — {day}</h2>
          <span>
            {records.length} of {roster.length} marked
          </span>
        </div>
        {(staff.loading && roster.length === 0) || (dayRecords.loading && records.length === 0) ? (
          <Spinner />
        ) : rows.length === 0 ? (
          <p>No staff found</p>
        ) : (
          <ul className={styles.rows}>
            {rows.map(({ person, record }) => {
              const id = String(person.id);
              const status = record ? String(record.status ?? 'NOT_MARKED') : 'NOT_MARKED';
              const name = formatPersonName(person);
              const late = record && (record.late === true || record.late === 1);
              const early = record && (record.earlyDeparture === true || record.earlyDeparture === 1);
              return (
                <li key={id} className={styles.row} aria-label={name}>
                  <span className={styles.name}>
                    {name}
                    <small>
                      {staffTypeLabel(person.staffType)}
                      {late && ' · Late'}
                      {early && ' Early departure'}
                    </small>
                  </span>
                  <span data-status={status}>
                    <KitBadge tone={TONES[status] ?? 'muted'}>{statusText(status)}</KitBadge>
                  </span>
                  <span className={styles.buttons}>
                    {ROSTER_STATUSES.map((s) => (
                      <button
                        key={s}
                        type="button"
                        aria-pressed={status === s}
                        className={status === s ? styles.current : undefined}
                        disabled={!isOnline || busyRow === id}
                        onClick={() => void setStatus(person, record, s)}
                      >
                        {statusText(s)}
                      </button>
                    ))}
                    {mayPlanCover({ online: isOnline, canPlan, staffType: person.staffType, status }) && (
                      <button
                        type="button"
                        title="Cover every lesson this teacher has on this day"
                        onClick={() => setCoverFor(id)}
                      >
                        Plan cover
                      </button>
                    )}
                  </span>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      {!isOnline && <p className={styles.note}>{OFFLINE_MARKING_NOTE}</p>}
      {coverFor && (
        <OptionalScreen
          name="CoverPlanDialog"
          props={{ teacherId: coverFor, date: day, onClose: () => setCoverFor(null) }}
        />
      )}
    </div>
  );
}
