import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { useClassTimetable } from '../hooks/useClassTimetable';
import { freshnessText, type SlotRef } from '../utils/classTimetable';
import type { PeriodEvent, TimetablePeriod } from '../utils/week';
import { ClassTimetableGrid } from './ClassTimetableGrid';
import { PeriodSlotEditor } from './PeriodSlotEditor';
import styles from './ClassTimetableBuilder.module.css';

type Notice = { kind: 'ok' | 'warn' | 'error'; text: string } | null;

const FIXED_NOTICE = "This is a fixed period set by the school (Timetables → Periods), so it can't be changed here.";
const NO_PERIODS_ONLINE =
  "There are no periods to fill in yet. The school admin needs to set up the school's periods (Timetables → Periods) first; this page will then show the week's periods for you to fill in.";
const NO_PERIODS_OFFLINE = "There are no periods to fill in yet. Connect to the internet to load the school's periods.";

const dayLabel = (day: string) => day.charAt(0).toUpperCase() + day.slice(1).toLowerCase();
const subjectIdOf = (event: PeriodEvent) =>
  event.subject && typeof event.subject === 'object' ? event.subject.id : (event.subject ?? null);

/** A class's week for its class teacher (and the administrator) to fill in, check and submit. */
export function ClassTimetableBuilder() {
  const state = useClassTimetable();
  const [openCell, setOpenCell] = useState<SlotRef | null>(null);
  const [lessonIndex, setLessonIndex] = useState(0);
  const [notice, setNotice] = useState<Notice>(null);
  const { timetable, workingGrid, isOnline } = state;

  if (state.loading) return <p className={styles.page}>Loading your class timetable…</p>;
  if (state.loadError || !timetable) return <p className={styles.page}>{state.loadError}</p>;

  const section = timetable.class;
  const className = section?.class?.name
    ? ` — ${[section.class.name, section.section ? `Section ${section.section}` : null].filter(Boolean).join(' ')}`
    : '';
  const hasPeriods = workingGrid.some((day) => day.periods.length > 0);
  const changes = state.constraintChanges;
  const changesLoseLessons = !!changes?.changes.some((c) => c.lessonRemoved);

  const saveDraft = async () => {
    setNotice(null);
    try {
      await state.save();
    } catch (error) {
      // The grid stays dirty, so the draft can be saved again once the cause is put right.
      setNotice({ kind: 'error', text: errorText(error, 'Could not save your draft.') });
    }
  };

  const submit = async () => {
    setNotice(null);
    const result = await state.submit();
    if (result.ok) setNotice({ kind: 'ok', text: 'Submitted for approval.' });
    else if (result.offline) {
      setNotice({ kind: 'warn', text: 'Submission needs a connection — save your draft and submit when online.' });
    } else if (result.conflicts && result.conflicts.length > 0) {
      setNotice({
        kind: 'error',
        text: `Blocked: ${result.conflicts.length} slot(s) clash with other class timetables. Conflicting cells are outlined below — re-pick those teachers or ask admin to resolve.`,
      });
    } else setNotice({ kind: 'error', text: result.message || 'Submission failed.' });
  };

  const accept = async () => {
    setNotice(null);
    const result = await state.acceptConstraintChanges();
    if (result.offline) setNotice({ kind: 'warn', text: 'Accepting the changes needs a connection.' });
    else if (!result.ok) setNotice({ kind: 'error', text: result.message || 'Could not apply the changes.' });
    else if (result.conflicts && result.conflicts.length > 0) {
      setNotice({
        kind: 'warn',
        text: `The school's periods were applied, but ${result.conflicts.length} lesson(s) now clash with other class timetables, so this timetable is back to pending. Change those lessons and submit again.`,
      });
    } else setNotice({ kind: 'ok', text: "Your timetable now follows the school's periods." });
  };

  const open = (day: string, period: TimetablePeriod, number: number) => {
    setNotice(null);
    if (period.fixed) {
      setOpenCell(null);
      setNotice({ kind: 'warn', text: FIXED_NOTICE });
      return;
    }
    setOpenCell({ day, period: number });
    setLessonIndex(0);
  };

  const openPeriod = openCell
    ? workingGrid
        .find((d) => d.day === openCell.day)
        ?.periods.find((p, index) => (p.number ?? index) === openCell.period)
    : undefined;
  const events = openPeriod?.events ?? [];
  const withSubjects = events.map((event, index) => ({ event, index })).filter(({ event }) => subjectIdOf(event));
  const categoryOf = (event: PeriodEvent) =>
    state.classSubjects.find((s) => String(s.id) === String(subjectIdOf(event)))?.category ?? null;
  const allElective = withSubjects.length > 0 && withSubjects.every(({ event }) => categoryOf(event) === 'ELECTIVE');
  const showTabs = withSubjects.length >= 2 || allElective;
  const othersHaveSubjects = withSubjects.some(({ index }) => index !== lessonIndex);

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h2>{`Class Timetable${className}`}</h2>
        <span className={styles.pill}>{timetable.status ?? 'PENDING'}</span>
        {timetable.syncStatus === 'CONFLICT' && <span className={styles.pill}>Has conflicts</span>}
        {!isOnline && <span className={styles.pill}>Offline</span>}
        <div className={styles.actions}>
          <button type="button" disabled={!state.dirty || state.saving} onClick={() => void saveDraft()}>
            {state.saving ? 'Saving…' : state.dirty ? 'Save draft' : 'Saved'}
          </button>
          <button
            type="button"
            className={styles.primary}
            disabled={!isOnline || state.submitting}
            title={isOnline ? undefined : 'Submission needs a connection'}
            onClick={() => void submit()}
          >
            {state.submitting ? 'Submitting…' : 'Submit for approval'}
          </button>
        </div>
      </header>
      {notice && (
        <p className={styles[`notice_${notice.kind}`]} role={notice.kind === 'ok' ? 'status' : 'alert'}>
          {notice.text}
        </p>
      )}
      <p className={styles.freshness}>{freshnessText(state.commitmentsVerified, state.commitmentsAsOf)}</p>
      {changes && (
        <section className={styles.changes} aria-label="Period changes">
          <p>
            {`The school's periods have changed: ${changes.changes.length} change${changes.changes.length === 1 ? '' : 's'} to accept. Your lessons stay in their periods${changesLoseLessons ? ', except where a period is removed or becomes fixed.' : '.'}`}
          </p>
          <button
            type="button"
            disabled={state.acceptingChanges || state.saving || !isOnline}
            title={isOnline ? undefined : 'Needs a connection'}
            onClick={() => void accept()}
          >
            {state.acceptingChanges ? 'Applying…' : 'Accept changes'}
          </button>
          <ul>
            {changes.changes.map((change, index) => (
              <li key={index} className={change.lessonRemoved ? styles.loss : undefined}>
                <strong>{dayLabel(change.day)}</strong> {change.message}
              </li>
            ))}
          </ul>
        </section>
      )}
      {!hasPeriods ? (
        <p className={styles.empty}>{isOnline ? NO_PERIODS_ONLINE : NO_PERIODS_OFFLINE}</p>
      ) : (
        <div className={styles.body}>
          <ClassTimetableGrid
            grid={workingGrid}
            activeCell={openCell}
            onOpenCell={open}
            teacherWarning={state.teacherWarning}
            facilityWarning={state.facilityWarning}
            submitConflicts={state.submitConflicts}
          />
          {openCell && openPeriod && (
            <div className={styles.side}>
              {showTabs && (
                <div className={styles.tabs} role="tablist">
                  {withSubjects.map(({ event, index }, position) => (
                    <button
                      key={index}
                      type="button"
                      role="tab"
                      aria-selected={index === lessonIndex}
                      onClick={() => setLessonIndex(index)}
                    >
                      {(event.subject && typeof event.subject === 'object' && event.subject.name) ||
                        `Lesson ${position + 1}`}
                    </button>
                  ))}
                  {allElective && (
                    <button
                      type="button"
                      role="tab"
                      aria-selected={lessonIndex >= events.length}
                      title="Electives are taught at the same time in different rooms"
                      onClick={() => setLessonIndex(events.length)}
                    >
                      + Another elective
                    </button>
                  )}
                </div>
              )}
              <PeriodSlotEditor
                day={openCell.day}
                period={{ ...openPeriod, number: openCell.period }}
                event={events[lessonIndex] ?? null}
                subjects={state.classSubjects}
                teachers={state.teachers}
                facilities={state.facilities}
                teacherWarning={state.teacherWarning}
                teacherAvailable={state.teacherAvailable}
                facilityWarning={state.facilityWarning}
                electivesOnly={othersHaveSubjects}
                onSave={(event) => {
                  state.updateEvent(openCell.day, openCell.period, event, lessonIndex);
                  if (!event) setLessonIndex(0);
                }}
                onClose={() => setOpenCell(null)}
              />
            </div>
          )}
        </div>
      )}
    </div>
  );
}
