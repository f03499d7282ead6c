import { useMemo, useRef, useState } from 'react';
import { KitBadge, KitButton, KitDialog, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { uploadLessonNoteFile, type LessonNoteFileReading } from '../api/uploadLessonNoteFile';
import type { SchemeFillStatus } from '../types';
import { OBJECTIVE_PROMPT } from '../utils/lessonNotes';
import {
  FILE_ACCEPT,
  MARKS_PER_QUESTION,
  MAX_OBJECTIVE_CHARS,
  MAX_TOPIC_CHARS,
  assignmentOpen,
  assignmentWindow,
  importInput,
  initialPart,
  questionsOf,
  refusedFileMessage,
  schemeFillRows,
  schemeFillWeeks,
  shortDay,
  weeklyAssignmentTitle,
  weeksInView,
  type ImportLessonNotesInput,
  type ImportMode,
  type SchemeFillRow,
  type TermInfo,
} from '../utils/lessonNoteImport';
import styles from './LessonNoteEditor.module.css';

type Step = 'pick' | 'reading' | 'review' | 'saving';

export interface LessonNoteUploadDialogProps {
  subject: string;
  term: string;
  termInfo: TermInfo | null;
  termOrder: number | null;
  classSection: string;
  sections: ReadonlyArray<{ id: string; name: string; classGrade?: number | null }>;
  schemeFill: SchemeFillStatus | null;
  onImport: (
    input: ImportLessonNotesInput,
    schemeWeeks: Array<{ weekNumber: number; topic: string; objective: string }>,
  ) => Promise<unknown>;
  onClose: () => void;
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** The first message a failed import carries: the server's first error, else its own. */
function failureText(error: unknown): string {
  const failure = error as { graphQLErrors?: Array<{ message?: string }>; message?: string } | null;
  return failure?.graphQLErrors?.[0]?.message || failure?.message || 'Could not save the notes.';
}

/** Uploads a PDF or Word file of lesson notes and imports what the server read from it. */
export function LessonNoteUploadDialog(props: LessonNoteUploadDialogProps) {
  const { termInfo, termOrder, schemeFill, onClose } = props;
  const input = useRef<HTMLInputElement>(null);
  const [step, setStep] = useState<Step>('pick');
  const [error, setError] = useState('');
  const [reading, setReading] = useState<LessonNoteFileReading | null>(null);
  const [mode, setMode] = useState<ImportMode>('WEEKS');
  const [ticked, setTicked] = useState<string[]>([props.classSection]);
  const [overwrite, setOverwrite] = useState(false);
  const [part, setPart] = useState(0);
  const [unticked, setUnticked] = useState<Set<number>>(new Set());
  const [rows, setRows] = useState<SchemeFillRow[]>([]);
  const [fillScheme, setFillScheme] = useState(true);
  const [makeAssignments, setMakeAssignments] = useState(true);

  const weeks = useMemo(() => weeksInView(reading, part), [part, reading]);
  const parts = reading?.parts ?? [];
  const dated = Boolean(termInfo?.start && termInfo?.end);
  const assignmentWeeks = mode === 'WEEKS' ? weeks.filter((w) => questionsOf(w).length > 0) : [];
  const busy = step === 'reading' || step === 'saving';
  const termName = termInfo?.name || '';

  const choosePart = (next: LessonNoteFileReading, index: number) => {
    const inView = weeksInView(next, index);
    setPart(index);
    setUnticked(new Set());
    setMode(inView.length ? 'WEEKS' : 'TERM');
    setRows(schemeFillRows(inView, schemeFill));
  };

  const choose = async (file: File | undefined) => {
    if (input.current) input.current.value = '';
    if (!file) return;
    const refused = refusedFileMessage(file.name);
    if (refused) {
      setError(refused);
      return;
    }
    setError('');
    setStep('reading');
    try {
      const read = await uploadLessonNoteFile(file);
      setReading(read);
      choosePart(read, initialPart(read, termOrder));
      setStep('review');
    } catch (failure) {
      setError((failure as Error).message);
      setStep('pick');
    }
  };

  const save = async () => {
    if (!reading) return;
    setError('');
    setStep('saving');
    const all = new Set(assignmentWeeks.map((w) => w.weekNumber));
    const choice = {
      reading,
      part,
      mode,
      sections: ticked,
      subject: props.subject,
      term: props.term,
      termInfo,
      unticked: makeAssignments ? unticked : all,
      overwrite,
    };
    try {
      await props.onImport(importInput(choice), fillScheme ? schemeFillWeeks(rows) : []);
      onClose();
    } catch (failure) {
      setError(failureText(failure));
      setStep('review');
    }
  };

  const close = () => {
    if (!busy) onClose();
  };
  const setRow = (weekNumber: number, patch: Partial<SchemeFillRow>) =>
    setRows((current) => current.map((row) => (row.weekNumber === weekNumber ? { ...row, ...patch } : row)));

  return (
    <KitDialog
      className={`${kitStyles.modal} ${styles.dialog}`}
      label="Upload lesson notes"
      onClose={close}
      outsideCloses
    >
      <div className={`${kitStyles.modalTitle} ${styles.head}`}>
        <h2 className={kitStyles.modalTitle}>Upload lesson notes</h2>
        <button type="button" className={styles.close} aria-label="Close" onClick={close}>
          ×
        </button>
      </div>
      <div className={kitStyles.modalBody}>
        {step === 'pick' && (
          <div>
            <p>
              Choose a PDF or Word (.docx) file. A file that covers the whole term is fine: where it has headings such
              as &quot;Week 1&quot;, it can be split into one note per week.
            </p>
            <KitButton onClick={() => input.current?.click()}>Choose file</KitButton>
            <input
              ref={input}
              hidden
              type="file"
              accept={FILE_ACCEPT}
              aria-label="Lesson-note file"
              onChange={(event) => void choose(event.target.files?.[0])}
            />
          </div>
        )}
        {step === 'reading' && <p>Uploading and reading the file…</p>}
        {reading && (step === 'review' || step === 'saving') && (
          <div className={styles.importReview}>
            <p>
              <KitBadge>{reading.kind === 'PDF' ? 'PDF' : 'Word'}</KitBadge> {reading.fileName}
            </p>
            {parts.length > 1 && (
              <fieldset>
                <legend>
                  This file has {parts.length} terms. Choose the part to save into {termName || 'this term'}.
                </legend>
                {parts.map((p, i) => (
                  <label key={i} className={styles.choice}>
                    <input type="radio" name="part" checked={part === i} onChange={() => choosePart(reading, i)} />{' '}
                    {p.label || `Part ${i + 1}`} · {plural(p.weeks?.length ?? 0, 'week', 'weeks')}
                    {termOrder !== null && p.termOrder === termOrder ? ' (this term)' : ''}
                  </label>
                ))}
              </fieldset>
            )}
            {!reading.readable ? (
              <p>
                No text could be read from this file (it may be a scan). It will be kept as an attached file on one note
                for the whole term.
              </p>
            ) : weeks.length > 0 ? (
              <div>
                <p>
                  Found {plural(weeks.length, 'week', 'weeks')}: {weeks.map((w) => w.weekNumber).join(', ')}
                </p>
                <label className={styles.choice}>
                  <input type="radio" name="mode" checked={mode === 'WEEKS'} onChange={() => setMode('WEEKS')} /> Save
                  one note per week
                </label>
                <label className={styles.choice}>
                  <input type="radio" name="mode" checked={mode === 'TERM'} onChange={() => setMode('TERM')} /> Keep it
                  as one note for the whole term
                </label>
              </div>
            ) : (
              <p>
                No week headings were found, so this will be saved as one note for the whole term. To get a note per
                week, give each week a heading on its own line, such as &quot;Week 1&quot;, and upload again.
              </p>
            )}
            <fieldset>
              <legend>Save for</legend>
              {props.sections.map((section) => (
                <label key={section.id} className={styles.choice}>
                  <input
                    type="checkbox"
                    checked={ticked.includes(section.id)}
                    onChange={(event) =>
                      setTicked((current) =>
                        event.target.checked ? [...current, section.id] : current.filter((id) => id !== section.id),
                      )
                    }
                  />{' '}
                  {section.name}
                </label>
              ))}
            </fieldset>
            {assignmentWeeks.length > 0 && (
              <fieldset>
                <legend>
                  <label>
                    <input
                      type="checkbox"
                      checked={makeAssignments}
                      onChange={(event) => setMakeAssignments(event.target.checked)}
                    />{' '}
                    Assignments ({plural(assignmentWeeks.length, 'week', 'weeks')})
                  </label>
                </legend>
                <p className={styles.muted}>
                  {dated
                    ? "Each week's assignment is given to every class you save for. Students see it from that week's Monday, and it is due on its Friday. 5 marks a question. You can change marks, the deadline and answers later in Assignments; multiple-choice questions need their right answer set there before they can be marked."
                    : `${termName || 'This term'} has no start and end dates yet, so no assignments will be made. Ask the admin to set the term's dates, then upload again.`}
                </p>
                {assignmentWeeks.map((week) => {
                  const window = assignmentWindow(termInfo, week.weekNumber);
                  const open = assignmentOpen(termInfo, week.weekNumber);
                  const questions = questionsOf(week);
                  const when = window
                    ? window.ended
                      ? ' · this week has ended, so none will be made'
                      : ` · opens ${shortDay(window.opens)}, due ${shortDay(window.due)}`
                    : dated
                      ? ' · after the term ends, so none will be made'
                      : '';
                  return (
                    <div key={week.weekNumber} className={styles.assignmentWeek}>
                      <label className={styles.choice}>
                        <input
                          type="checkbox"
                          disabled={!open || !makeAssignments}
                          checked={open && makeAssignments && !unticked.has(week.weekNumber)}
                          onChange={(event) =>
                            setUnticked((current) => {
                              const next = new Set(current);
                              if (event.target.checked) next.delete(week.weekNumber);
                              else next.add(week.weekNumber);
                              return next;
                            })
                          }
                        />{' '}
                        {weeklyAssignmentTitle(week)}
                      </label>
                      <span className={styles.muted}>
                        {plural(questions.length, 'question', 'questions')}, {MARKS_PER_QUESTION * questions.length}{' '}
                        marks{when}
                      </span>
                      <ol>
                        {questions.map((q, i) => (
                          <li key={i}>
                            {q.question}
                            {q.questionType === 'MCQ'
                              ? ` (multiple choice: ${(q.options ?? []).join(' / ')})`
                              : ' (short answer)'}
                          </li>
                        ))}
                      </ol>
                    </div>
                  );
                })}
              </fieldset>
            )}
            {rows.length > 0 && (
              <fieldset>
                <legend>
                  <label>
                    <input
                      type="checkbox"
                      checked={fillScheme}
                      onChange={(event) => setFillScheme(event.target.checked)}
                    />{' '}
                    Fill the scheme of work ({plural(rows.length, 'empty week', 'empty weeks')})
                  </label>
                </legend>
                <p className={styles.muted}>
                  These weeks of the scheme of work have no topic or objective yet. The boxes show what your file says;
                  check them, and untick a week to leave it. Only empty parts are filled, for every teacher of this
                  class and subject. New topics wait for the admin&apos;s approval in the curriculum library.
                </p>
                {rows.map((row) => (
                  <div key={row.weekNumber} className={styles.schemeRow}>
                    <label className={styles.choice}>
                      <input
                        type="checkbox"
                        checked={row.include}
                        onChange={(event) => setRow(row.weekNumber, { include: event.target.checked })}
                      />{' '}
                      Week {row.weekNumber}
                    </label>
                    {row.needsTopic ? (
                      <KitInput
                        aria-label={`Week ${row.weekNumber} topic`}
                        placeholder="Topic"
                        maxLength={MAX_TOPIC_CHARS}
                        value={row.topic}
                        onChange={(event) => setRow(row.weekNumber, { topic: event.target.value, include: true })}
                      />
                    ) : (
                      <span className={styles.muted}>Topic already in the scheme</span>
                    )}
                    {row.needsObjective ? (
                      <KitInput
                        aria-label={`Week ${row.weekNumber} objective`}
                        title={OBJECTIVE_PROMPT}
                        placeholder={`${OBJECTIVE_PROMPT} …`}
                        maxLength={MAX_OBJECTIVE_CHARS}
                        value={row.objective}
                        onChange={(event) => setRow(row.weekNumber, { objective: event.target.value, include: true })}
                      />
                    ) : (
                      <span className={styles.muted}>Objective already in the scheme</span>
                    )}
                  </div>
                ))}
              </fieldset>
            )}
            {rows.length === 0 && weeks.length > 0 && schemeFill?.note && (
              <p className={styles.muted}>{schemeFill.note}</p>
            )}
            <label className={styles.choice}>
              <input type="checkbox" checked={overwrite} onChange={(event) => setOverwrite(event.target.checked)} />{' '}
              Replace notes already written for the same class and week
            </label>
          </div>
        )}
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
      </div>
      <div className={`${kitStyles.modalFoot} ${styles.foot}`}>
        <span />
        <KitButton kind="ghost" onClick={close} disabled={busy}>
          Cancel
        </KitButton>
        {(step === 'review' || step === 'saving') && (
          <KitButton onClick={() => void save()} disabled={busy || ticked.length === 0}>
            {step === 'saving' ? 'Saving…' : 'Save'}
          </KitButton>
        )}
      </div>
    </KitDialog>
  );
}
