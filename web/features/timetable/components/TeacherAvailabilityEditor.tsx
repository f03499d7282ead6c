import { useEffect, useMemo, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useClassSubjectLabels } from '../hooks/useClassSubjectLabels';
import { useTeacherAvailabilitySave } from '../hooks/useTeacherAvailabilitySave';
import { lessonsOutsideWindows, teacherTimesOf } from '../utils/availability';
import {
  editorChanged,
  editorStart,
  everyPeriodWindows,
  saveButtonText,
  TEACHER_AVAILABILITY_WORDS,
  type EditorRow,
  type EditorTimetable,
} from '../utils/availabilityEditor';
import type { AvailabilityTimes } from '../utils/windows';
import { AvailabilityActions } from './AvailabilityActions';
import { FacilityAvailabilityEditor } from './FacilityAvailabilityEditor';
import { RestrictionToggle } from './RestrictionToggle';
import { LessonsOutsideNotice } from './LessonsOutsideNotice';
import styles from './Availability.module.css';

export interface TeacherAvailabilityEditorProps {
  teachers: readonly EditorRow[];
  constraints: readonly EditorTimetable[];
  copySources?: readonly EditorRow[];
  onSaved?: () => void;
}

/** One set of times for one teacher or several, saved for all of them at once. */
export function TeacherAvailabilityEditor({
  teachers,
  constraints,
  copySources = [],
  onSaved,
}: TeacherAvailabilityEditorProps) {
  const online = useOnlineStatus();
  const labels = useClassSubjectLabels();
  const save = useTeacherAvailabilitySave();
  const rowTimes = useMemo(() => teachers.map((row) => teacherTimesOf(row.record)), [teachers]);
  const { agree, start } = useMemo(() => editorStart(rowTimes), [rowTimes]);
  const startKey = JSON.stringify([teachers.map((row) => row.teacherId), start]);
  const [working, setWorking] = useState<AvailabilityTimes>(start);
  const [saving, setSaving] = useState(false);

  // Back to the starting times whenever other teachers are edited or their stored times change.
  useEffect(() => setWorking(start), [startKey]); // eslint-disable-line react-hooks/exhaustive-deps

  const changed = editorChanged(rowTimes, working);
  const groups = teachers.map((row, i) => ({
    teacherId: row.teacherId,
    name: row.name,
    lessons: lessonsOutsideWindows(row.record, changed ? working : rowTimes[i], labels),
  }));
  const editing = new Set(teachers.map((row) => row.teacherId));
  const sources = copySources.filter((row) => !editing.has(row.teacherId) && teacherTimesOf(row.record).restricted);

  if (constraints.length === 0) return null;

  const onSave = async () => {
    setSaving(true);
    try {
      await save(teachers, working);
    } finally {
      setSaving(false);
      onSaved?.();
    }
  };

  return (
    <div className={styles.stack}>
      {!agree && (
        <p className={styles.warning}>These teachers have different times. Saving gives them all the times below.</p>
      )}
      <RestrictionToggle
        label="Only give lessons at set times"
        on={working.restricted}
        onChange={(restricted) => setWorking({ ...working, restricted })}
        hints={{
          on: 'Class teachers can only give lessons inside the available times below.',
          off: "Off: class teachers can give lessons in any period the teacher isn't already teaching.",
        }}
      />
      {working.restricted && (
        <>
          <div className={styles.actions}>
            <button
              type="button"
              className={styles.secondary}
              onClick={() => setWorking({ ...working, windows: everyPeriodWindows(constraints) })}
            >
              Every period
            </button>
            <button type="button" className={styles.secondary} onClick={() => setWorking({ ...working, windows: [] })}>
              Clear all
            </button>
            {sources.length > 0 && (
              <select
                aria-label="Copy times from another teacher"
                value=""
                onChange={(event) => {
                  const source = sources.find((row) => row.teacherId === event.target.value);
                  if (source) setWorking(teacherTimesOf(source.record));
                }}
              >
                <option value="">Copy times from…</option>
                {sources.map((row) => (
                  <option key={row.teacherId} value={row.teacherId}>
                    {row.name}
                  </option>
                ))}
              </select>
            )}
          </div>
          <FacilityAvailabilityEditor
            constraints={constraints}
            windows={working.windows}
            onChange={(windows) => setWorking({ ...working, windows })}
            disabled={saving}
            words={TEACHER_AVAILABILITY_WORDS}
          />
        </>
      )}
      <LessonsOutsideNotice groups={groups} saved={!changed} />
      <AvailabilityActions
        online={online}
        changed={changed}
        saving={saving}
        saveText={saveButtonText(saving, teachers.length)}
        onReset={() => setWorking(start)}
        onSave={() => void onSave()}
      />
    </div>
  );
}
