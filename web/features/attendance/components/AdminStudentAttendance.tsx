import { DAY_MS } from '@qen/contract';
import { useMutation } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { startOfUtcDay } from '@/core/format/utcDay';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitSelect } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { BULK_MARK_ATTENDANCE, UPDATE_ATTENDANCE } from '../api/attendanceOperations';
import { attendanceTrend, frequentAbsenceNotes, localDayKey, rosterFigures, studentChipTone } from '../utils/figures';
import { OFFLINE_MARKING_NOTE, recordStudentId, type Rec } from '../utils/register';
import { studentCount } from '../utils/voiceAttendance';
import styles from './AdminStudentAttendance.module.css';
import { AttendanceFigures } from './AttendanceFigures';

const STATUSES = ['PRESENT', 'ABSENT', 'EXCUSED'] as const;

const isRetired = (section: Rec) =>
  section.classStatus === 'RETIRED' || (section.class as Rec | null | undefined)?.status === 'RETIRED';

/** The administrator's class-by-class register: corrections at once, new marks saved together. */
export function AdminStudentAttendance() {
  const notify = useNotify();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const { classNames } = useEducationSystemLevels();
  const [sectionId, setSectionId] = useState('');
  const [day, setDay] = useState(() => localDayKey(new Date()));
  const [unsaved, setUnsaved] = useState<Record<string, string>>({});
  const [saving, setSaving] = useState(false);
  const [busyRow, setBusyRow] = useState<string | null>(null);
  const [update] = useMutation(UPDATE_ATTENDANCE);
  const [bulkMark] = useMutation(BULK_MARK_ATTENDANCE);

  const sections = useLoadFromDB({ store: 'class_sections_with_details', pageSize: 200 });
  const studentFilter = useMemo(() => ({ classId: sectionId }), [sectionId]);
  const students = useLoadFromDB({ store: 'students', filters: studentFilter, pageSize: 300, enabled: !!sectionId });
  const dayFilter = useMemo(() => {
    const start = startOfUtcDay(day);
    return {
      classId: sectionId,
      date: { gte: start.toISOString(), lt: new Date(start.getTime() + DAY_MS).toISOString() },
    };
  }, [sectionId, day]);
  const dayRecords = useLoadFromDB({
    store: 'attendance_with_details',
    filters: dayFilter,
    pageSize: 300,
    enabled: !!sectionId && !!day,
  });
  const classRecords = useLoadFromDB({
    store: 'attendance_with_details',
    filters: studentFilter,
    pageSize: 2000,
    enabled: !!sectionId,
  });

  const sectionOptions = useMemo(
    () =>
      (sections.items as Rec[])
        .filter((s) => !isRetired(s))
        .map((s) => {
          const level = (s.class ?? {}) as Rec;
          const name = classLevelName(level.classNum as number, classNames) || String(level.class ?? level.name ?? '');
          return [String(s.id), `${name} ${String(s.section ?? '')}`.trim()] as const;
        }),
    [sections.items, classNames],
  );
  const roster = students.items as Rec[];
  const records = dayRecords.items as Rec[];
  const recordOf = useMemo(() => {
    const byStudent = new Map<string, Rec>();
    for (const r of records) {
      const id = recordStudentId(r);
      if (id) byStudent.set(id, r);
    }
    return byStudent;
  }, [records]);
  const figures = rosterFigures(roster.length, records);
  const trend = useMemo(() => attendanceTrend(classRecords.items as Rec[]), [classRecords.items]);
  const absences = useMemo(() => frequentAbsenceNotes(classRecords.items as Rec[]), [classRecords.items]);
  const staged = Object.keys(unsaved).length;

  const choose = (next: () => void) => {
    next();
    setUnsaved({});
  };

  const mark = async (student: Rec, status: string) => {
    const id = String(student.id);
    const record = recordOf.get(id);
    if (!record) {
      setUnsaved((current) => ({ ...current, [id]: status }));
      return;
    }
    setBusyRow(id);
    try {
      const answer = await update({ variables: { input: { id: String(record.id), status } } });
      if (answer.errors?.length) throw answer.errors[0];
      notify('success', 'Record updated');
      void dayRecords.reload();
      void classRecords.reload();
    } catch (error) {
      notify('error', errorText(error, 'Could not update the record.'));
    } finally {
      setBusyRow(null);
    }
  };

  const markRestPresent = () =>
    setUnsaved((current) => {
      const next = { ...current };
      for (const s of roster) {
        const id = String(s.id);
        if (!recordOf.has(id) && !next[id]) next[id] = 'PRESENT';
      }
      return next;
    });

  const save = async () => {
    const entries = Object.entries(unsaved).map(([student, status]) => ({
      student,
      status,
      date: day,
      class: sectionId,
      school: schoolId,
      markedBy: 'ADMIN' as const,
    }));
    setSaving(true);
    try {
      const answer = await bulkMark({ variables: { input: { entries } } });
      if (answer.errors?.length) throw answer.errors[0];
      notify('success', `Attendance saved for ${studentCount(entries.length)}`);
      setUnsaved({});
      void dayRecords.reload();
      void classRecords.reload();
    } catch (error) {
      notify('error', errorText(error, 'Could not save attendance.'));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1>Student attendance</h1>
          <p>Class-by-class daily attendance with trends</p>
        </div>
        {!isOnline && <KitBadge tone="warn">Offline — viewing only</KitBadge>}
      </header>
      <div className={styles.controls}>
        <KitSelect
          aria-label="Class"
          value={sectionId}
          placeholder="Select a class…"
          options={sectionOptions}
          onChange={(e) => choose(() => setSectionId(e.target.value))}
        />
        <input
          type="date"
          aria-label="Date"
          value={day}
          max={localDayKey(new Date())}
          onChange={(e) => e.target.value && choose(() => setDay(e.target.value))}
        />
      </div>
      {!sectionId ? (
        <p>Select a class to view and mark attendance.</p>
      ) : (
        <>
          <AttendanceFigures
            figures={figures}
            count={roster.length}
            late={['Late', figures.late]}
            trendTitle="Class trend — last 30 days"
            trend={trend}
          />
          <section aria-label="Students">
            <div className={styles.listHead}>
              <h2>Students — {day}</h2>
              <button type="button" onClick={markRestPresent} disabled={!isOnline}>
                Mark rest present
              </button>
              <button type="button" onClick={() => void save()} disabled={!isOnline || saving || staged === 0}>
                {saving ? 'Saving…' : staged > 0 ? `Save (${staged})` : 'Save'}
              </button>
            </div>
            {(students.loading && roster.length === 0) || (dayRecords.loading && records.length === 0) ? (
              <Spinner />
            ) : roster.length === 0 ? (
              <p>No students in this class</p>
            ) : (
              <ul className={styles.rows}>
                {roster.map((student) => {
                  const id = String(student.id);
                  const record = recordOf.get(id);
                  const status = unsaved[id] ?? (record?.status as string | undefined) ?? 'NOT_MARKED';
                  const name = formatPersonName(student);
                  return (
                    <li key={id} className={styles.row} aria-label={name}>
                      <span className={styles.name}>
                        {name}
                        {unsaved[id] && (
                          <span className={styles.dot} title="Unsaved change" aria-label="Unsaved change">
                            ●
                          </span>
                        )}
                        <small>
                          {String(student.studentId ?? '')}
                          {absences.get(id) ?? ''}
                        </small>
                      </span>
                      <span data-status={status}>
                        {status === 'EXCUSED' ? (
                          <span className={styles.excused}>{titleCase(status)}</span>
                        ) : (
                          <KitBadge tone={studentChipTone(status)}>{titleCase(status.replace(/_/g, ' '))}</KitBadge>
                        )}
                      </span>
                      <span className={styles.buttons}>
                        {STATUSES.map((s) => (
                          <button
                            key={s}
                            type="button"
                            aria-pressed={status === s}
                            className={status === s ? styles.current : undefined}
                            disabled={!isOnline || busyRow === id}
                            onClick={() => void mark(student, s)}
                          >
                            {titleCase(s)}
                          </button>
                        ))}
                      </span>
                    </li>
                  );
                })}
              </ul>
            )}
          </section>
        </>
      )}
      {!isOnline && <p className={styles.note}>{OFFLINE_MARKING_NOTE}</p>}
    </div>
  );
}
