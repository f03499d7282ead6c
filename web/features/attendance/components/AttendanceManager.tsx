import { useMutation } from '@apollo/client';
import { useEffect, useMemo, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText, isNoConnection } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { useVoiceCapture } from '@/features/voice';
import { BULK_MARK_ATTENDANCE } from '../api/attendanceOperations';
import {
  afterSave,
  appliedText,
  applyIntents,
  bulkEntries,
  entriesFromRecords,
  isLocked,
  markAllPresent,
  PILL_LABELS,
  REGISTER_NEEDS_CONNECTION,
  withStatus,
  withTime,
  type EntryStatus,
  type Rec,
  type RegisterEntry,
} from '../utils/register';
import {
  parseVoiceAttendance,
  studentCount,
  unmatchedText,
  type AttendanceStatus,
  type UnmatchedName,
} from '../utils/voiceAttendance';
import styles from './AttendanceManager.module.css';

export interface AttendanceManagerProps {
  students: readonly Rec[];
  classId?: string | null;
  termId?: string | null;
  schoolId?: string | null;
  date: string;
  setDate: (date: string) => void;
  records: readonly Rec[];
  loadingRecords: boolean;
  fetchStatus?: string;
  reloadRecords?: () => void;
  onSaved?: () => void;
  canOverrideGate?: boolean;
}

const BUTTONS: ReadonlyArray<[AttendanceStatus, string]> = [
  ['PRESENT', 'Present'],
  ['LATE', 'Late'],
  ['ABSENT', 'Absent'],
  ['EXCUSED', 'Excused'],
];
const LOCK_TITLE = 'Scanned in at the gate. Only the admin can change this.';

/** The register of one class for one day: a card per student, marked by hand or by voice, saved in one call. */
export function AttendanceManager({
  students,
  classId,
  termId,
  schoolId,
  date,
  setDate,
  records,
  loadingRecords,
  onSaved,
  canOverrideGate = false,
}: AttendanceManagerProps) {
  const dispatch = useNoticeDispatch();
  const voice = useVoiceCapture();
  const isOnline = useOnlineStatus();
  const [bulkMark] = useMutation(BULK_MARK_ATTENDANCE);
  const [entries, setEntries] = useState<Record<string, RegisterEntry>>({});
  const [savedIds, setSavedIds] = useState<Set<string>>(new Set());
  const [saving, setSaving] = useState(false);
  const [open, setOpen] = useState<string | null>(null);
  const [showVoice, setShowVoice] = useState(false);
  const [heard, setHeard] = useState<string | null>(null);
  const [applied, setApplied] = useState<number | null>(null);
  const [unmatched, setUnmatched] = useState<UnmatchedName[]>([]);

  // Marks made here since the register was loaded or saved. The stored records reload whenever a
  // sync brings another computer's marks (the gate's, a colleague's save), and that must not put
  // the stored marks back over changes not saved yet.
  const registerKey = `${classId}|${date}`;
  const edited = useRef({ key: registerKey, ids: new Set<string>() });
  if (edited.current.key !== registerKey) edited.current = { key: registerKey, ids: new Set() };
  const noteEdited = (ids: Iterable<string>) => {
    for (const id of ids) edited.current.ids.add(id);
  };

  useEffect(() => {
    const stored = entriesFromRecords(students, records);
    const kept = edited.current.ids;
    setEntries((current) => {
      if (kept.size === 0) return stored;
      const merged = { ...stored };
      for (const id of kept) if (current[id] && merged[id]) merged[id] = current[id];
      return merged;
    });
    setSavedIds(new Set());
  }, [students, records]);

  const list = useMemo(
    () => students.map((s) => entries[String(s.id)]).filter((e): e is RegisterEntry => !!e),
    [students, entries],
  );
  const counts = useMemo(() => {
    const byStatus = new Map<EntryStatus, number>();
    for (const entry of list) byStatus.set(entry.status, (byStatus.get(entry.status) ?? 0) + 1);
    return byStatus;
  }, [list]);
  const marked = list.length - (counts.get('NOT_MARKED') ?? 0);
  const waiting = loadingRecords && records.length === 0;
  const busy = saving;

  const change = (studentId: string, next: (entry: RegisterEntry) => RegisterEntry) => {
    noteEdited([studentId]);
    setEntries((current) => (current[studentId] ? { ...current, [studentId]: next(current[studentId]) } : current));
  };

  const stopAndParse = async () => {
    const transcript = await voice.stop();
    if (!transcript) return;
    setHeard(transcript);
    const result = parseVoiceAttendance(
      transcript,
      students.map((s) => ({ ...s, id: String(s.id) })),
    );
    const outcome = applyIntents(entries, result.intents, canOverrideGate);
    noteEdited(Object.keys(outcome.entries).filter((id) => outcome.entries[id] !== entries[id]));
    setEntries(outcome.entries);
    setApplied(outcome.applied);
    setUnmatched(result.unmatched);
  };

  const save = async () => {
    const built = bulkEntries(list, { classId, termId, schoolId, date });
    if ('error' in built) {
      dispatch(setNotification(notify('error', built.error)));
      return;
    }
    // One server call saves the whole register; nothing of it can wait in the outbox, so the marks
    // stay on screen (untouched below) for the press that finds the connection back.
    if (!isOnline) {
      dispatch(setNotification(notify('error', REGISTER_NEEDS_CONNECTION)));
      return;
    }
    setSaving(true);
    dispatch(setNotification(notify('loading', 'Saving attendance…')));
    try {
      const answer = await bulkMark({ variables: { input: { entries: built.entries } } });
      const saved = answer.data?.bulkMarkAttendance ?? [];
      await Promise.all(
        saved.map((record) => DB.put('attendance', record as DataRecord, false).catch(() => undefined)),
      );
      const next = afterSave(entries, saved);
      edited.current.ids.clear();
      setEntries(next.entries);
      setSavedIds(next.savedIds);
      dispatch(resetNotification());
      dispatch(setNotification(notify('success', `Attendance saved for ${studentCount(saved.length)}.`)));
      onSaved?.();
    } catch (error) {
      dispatch(resetNotification());
      const text = isNoConnection(error) ? REGISTER_NEEDS_CONNECTION : errorText(error, 'Failed to save attendance.');
      dispatch(setNotification(notify('error', text)));
    } finally {
      setSaving(false);
    }
  };

  const saveButton = (text: string) => (
    <button type="button" className={styles.primary} onClick={() => void save()} disabled={busy || waiting}>
      {saving ? 'Saving…' : text}
    </button>
  );
  const allPresentButton = (
    <button
      type="button"
      onClick={() => {
        noteEdited(Object.keys(entries));
        setEntries((current) => markAllPresent(current));
      }}
      disabled={busy || waiting}
    >
      Mark all present
    </button>
  );

  if (students.length === 0) {
    return (
      <div className={styles.empty}>
        <span aria-hidden="true">👥</span>
        <p>No students in this class</p>
      </div>
    );
  }

  return (
    <div className={styles.register}>
      <div className={styles.toolbar}>
        <label className={styles.date}>
          Date
          <input type="date" value={date} onChange={(e) => e.target.value && setDate(e.target.value)} />
        </label>
        {allPresentButton}
        <button
          type="button"
          onClick={() => setShowVoice((v) => !v)}
          disabled={busy || waiting}
          aria-expanded={showVoice}
        >
          🎙 Voice
        </button>
        {saveButton('Save attendance')}
      </div>
      <p className={styles.count} aria-live="polite">
        {waiting ? 'Loading…' : `${marked} of ${list.length} marked`}
        {!waiting && marked === list.length && <span className={styles.allMarked}> ✓ All marked</span>}
      </p>

      {showVoice && (
        <section className={styles.voice} aria-label="Voice marking">
          {voice.isRecording ? (
            <button type="button" onClick={() => void stopAndParse()}>
              ■ Stop & parse
            </button>
          ) : voice.isTranscribing ? (
            <span>Transcribing…</span>
          ) : (
            <button type="button" onClick={() => void voice.start()} disabled={voice.isTranscribing || busy}>
              ● Start recording
            </button>
          )}
          {voice.error && <p className={styles.danger}>{voice.error}</p>}
          {heard !== null && <p>Heard: “{heard}”</p>}
          {applied !== null && <p>{appliedText(applied)}</p>}
          {unmatched.length > 0 && <p className={styles.danger}>{unmatchedText(unmatched)}</p>}
        </section>
      )}

      <div className={styles.pills}>
        {PILL_LABELS.filter(([status]) => (counts.get(status) ?? 0) > 0).map(([status, label]) => (
          <span key={status} className={styles.pill} data-status={status}>
            {counts.get(status)} {label}
          </span>
        ))}
      </div>

      <ul className={styles.cards}>
        {students.map((student) => {
          const id = String(student.id);
          const entry = entries[id];
          if (!entry) return null;
          const locked = isLocked(entry);
          const expanded = open === id;
          const noTimes = entry.status === 'ABSENT' || entry.status === 'EXCUSED';
          const name = `${String(student.firstName ?? '')} ${String(student.lastName ?? '')}`.trim();
          return (
            <li key={id} className={styles.card} aria-label={name}>
              <div
                className={styles.cardHead}
                role="button"
                tabIndex={0}
                aria-expanded={expanded}
                onClick={() => setOpen(expanded ? null : id)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter' || e.key === ' ') setOpen(expanded ? null : id);
                }}
              >
                <span className={styles.avatar}>
                  {String(student.firstName ?? '')
                    .charAt(0)
                    .toUpperCase()}
                </span>
                <span className={styles.name}>
                  {String(student.firstName ?? '')} {String(student.lastName ?? '')}
                  <small>{String(student.studentId ?? '')}</small>
                </span>
                {locked && (
                  <span className={styles.tag} title="This student's ID card was scanned at the gate.">
                    scanned at gate
                  </span>
                )}
                {savedIds.has(id) ? (
                  <span className={styles.tag}>✓ saved</span>
                ) : (
                  entry.recordId && <span className={styles.tag}>existing</span>
                )}
                {entry.timein && <span className={styles.time}>in {entry.timein}</span>}
                {entry.timeout && <span className={styles.time}>out {entry.timeout}</span>}
                <span
                  className={styles.statusButtons}
                  onClick={(e) => e.stopPropagation()}
                  role="group"
                  aria-label="Status"
                >
                  {BUTTONS.map(([status, label]) => {
                    const current = entry.status === status;
                    const lockedOut = locked && !canOverrideGate && !current;
                    return (
                      <button
                        key={status}
                        type="button"
                        aria-pressed={current}
                        className={current ? styles.current : undefined}
                        title={lockedOut ? LOCK_TITLE : undefined}
                        disabled={busy || lockedOut}
                        onClick={() => change(id, (e) => withStatus(e, status))}
                      >
                        {label}
                      </button>
                    );
                  })}
                </span>
                <span aria-hidden="true">{expanded ? '▲' : '▼'}</span>
              </div>
              {expanded && (
                <div className={styles.details}>
                  <label>
                    Time in <small>optional</small>
                    <input
                      type="time"
                      value={entry.timein}
                      disabled={busy || noTimes}
                      onChange={(e) => change(id, (x) => withTime(x, 'timein', e.target.value))}
                    />
                    <small>Leave blank — late flag derived from status</small>
                  </label>
                  <label>
                    Time out <small>optional</small>
                    <input
                      type="time"
                      value={entry.timeout}
                      disabled={busy || noTimes}
                      onChange={(e) => change(id, (x) => withTime(x, 'timeout', e.target.value))}
                    />
                  </label>
                  {entry.status === 'PRESENT' && entry.timein && (
                    <div>
                      Late arrival{' '}
                      <button
                        type="button"
                        disabled={busy}
                        onClick={() => change(id, (x) => ({ ...x, late: !x.late }))}
                      >
                        {entry.late ? '⚑ Marked late' : 'On time'}
                      </button>
                    </div>
                  )}
                  {noTimes && (
                    <textarea
                      rows={2}
                      aria-label="Reason"
                      placeholder="e.g. Sick leave, family emergency…"
                      value={entry.reason}
                      disabled={busy}
                      onChange={(e) => change(id, (x) => ({ ...x, reason: e.target.value }))}
                    />
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>

      {students.length > 6 && (
        <div className={styles.footer}>
          {allPresentButton}
          {saveButton(`Save attendance (${students.length})`)}
        </div>
      )}
    </div>
  );
}
