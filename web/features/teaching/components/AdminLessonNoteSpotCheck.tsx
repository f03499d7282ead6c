import { useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { KitButton, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { SessionTermFilter, useSessionTermOptions } from '@/features/structure';
import { useAdminLessonNotes } from '../hooks/useAdminLessonNotes';
import type { LessonNote } from '../types';
import {
  approveAllQuestion,
  approvedToast,
  approveSelectedQuestion,
  EMPTY_LIST_TEXT,
  MODE_FILTERS,
  modeOf,
  selectedWaiting,
  shownNotes,
  waitingNotes,
} from '../utils/lessonNoteReview';
import { AdminLessonNoteRow, type NoteActions } from './AdminLessonNoteRow';
import styles from './CurriculumReview.module.css';
import { FLAG_USE, LessonNoteCommentDialog, SEND_BACK_USE } from './LessonNoteCommentDialog';
import { LessonNoteReader } from './LessonNoteReader';

export interface AdminLessonNoteSpotCheckProps {
  /** The administrator acting; the signed-in school's id by default. */
  adminId?: string;
  adminModel?: string;
  /** The choices of the Browse filters; none by default, leaving "All teachers" and "All subjects". */
  teachers?: ReadonlyArray<{ id: string; firstName?: string | null; lastName?: string | null }>;
  subjects?: ReadonlyArray<{ id: string; name?: string | null }>;
}

const QUEUE_TEXT =
  "Students and parents see a lesson note only after you approve it. Assignments made from a note reach students at the same time. A teacher's edit brings the note back here.";

/** The administrator's lesson-note review: the waiting queue, the open flags, and browsing with filters. */
export function AdminLessonNoteSpotCheck({
  adminId,
  adminModel = 'School',
  teachers = [],
  subjects = [],
}: AdminLessonNoteSpotCheckProps) {
  const schoolId = useAppSelector((state) => String((state.school.school as { id?: unknown } | null)?.id ?? ''));
  const review = useAdminLessonNotes({ adminId: adminId ?? schoolId, adminModel });
  const { notes, filters, setFilters, loading } = review;
  const sessions = useSessionTermOptions();
  const notify = useNotify();
  const [sessionId, setSessionId] = useState('');
  const [readingId, setReadingId] = useState<string | null>(null);
  const [flagging, setFlagging] = useState<LessonNote | null>(null);
  const [sendingBack, setSendingBack] = useState<LessonNote | null>(null);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());

  const mode = modeOf(filters);
  const shown = useMemo(
    () => shownNotes(notes, sessionId, filters, sessions.termIdsOf),
    [notes, sessionId, filters, sessions.termIdsOf],
  );
  const waiting = waitingNotes(shown);
  const chosen = selectedWaiting(waiting, selected);
  const busy = review.flagging || review.resolving || review.approving || review.returning;
  const reading = readingId ? (notes.find((note) => note.id === readingId) ?? null) : null;

  // The reader shows the note as the list has it, and closes once the note leaves the list.
  useEffect(() => {
    if (readingId && !reading) setReadingId(null);
  }, [readingId, reading]);

  const approve = async (ids: string[]) => {
    try {
      const approved = await review.approveNotes(ids);
      setSelected((current) => new Set([...current].filter((id) => !ids.includes(id))));
      notify('success', approvedToast(approved.length));
    } catch (error) {
      notify('error', errorText(error, "Couldn't approve. Try again."));
    }
  };
  const confirmAndApprove = async (ids: string[], question: string, confirmLabel: string) => {
    if (ids.length === 0) return;
    if (await confirmDialog(question, { confirmLabel })) await approve(ids);
  };

  const actions: NoteActions = {
    busy,
    onToggle: (id) =>
      setSelected((current) => {
        const next = new Set(current);
        if (next.has(id)) next.delete(id);
        else next.add(id);
        return next;
      }),
    onRead: (note) => setReadingId(note.id),
    onApprove: (note) => void approve([note.id]),
    onSendBack: (note) => setSendingBack(note),
    onFlag: (note) => setFlagging(note),
    onDismissFlag: (note, flagId) =>
      void review
        .resolveFlag(note.id, flagId)
        .catch((error: unknown) => notify('error', errorText(error, "Couldn't dismiss the flag. Try again."))),
  };

  const submitFlag = async (id: string, comment: string) => {
    try {
      await review.flagNote(id, comment);
    } catch (error) {
      notify('error', errorText(error, "Couldn't flag the note. Try again."));
      throw error;
    }
    setFlagging(null);
  };
  const submitSendBack = async (id: string, reason: string) => {
    try {
      await review.returnNote(id, reason);
    } catch (error) {
      notify('error', errorText(error, "Couldn't send it back. Try again."));
      throw error;
    }
    notify('success', 'Sent back to the teacher.');
    setSendingBack(null);
  };

  return (
    <KitPage
      title="Lesson Notes"
      actions={
        <div className={styles.modes} role="group" aria-label="Lesson note lists">
          {MODE_FILTERS.map(([name, modeFilters]) => (
            <KitButton
              key={name}
              kind={mode === name ? 'primary' : 'ghost'}
              aria-pressed={mode === name}
              onClick={() => {
                setSessionId('');
                setFilters(modeFilters);
              }}
            >
              {name}
            </KitButton>
          ))}
        </div>
      }
    >
      {mode === 'To Approve' && (
        <div className={styles.bar}>
          <p className={styles.note}>{QUEUE_TEXT}</p>
          {shown.length > 1 && (
            <KitButton
              disabled={review.approving}
              onClick={() =>
                void confirmAndApprove(
                  shown.map((note) => note.id),
                  approveAllQuestion(shown.length),
                  'Approve all',
                )
              }
            >
              {review.approving ? 'Approving…' : `Approve all ${shown.length}`}
            </KitButton>
          )}
        </div>
      )}
      {waiting.length > 0 && (
        <div className={styles.bar}>
          <label>
            <input
              type="checkbox"
              checked={chosen.all}
              disabled={review.approving}
              onChange={(event) =>
                setSelected(event.target.checked ? new Set(waiting.map((note) => note.id)) : new Set())
              }
            />{' '}
            Select all waiting
          </label>
          <KitButton
            disabled={chosen.ids.length === 0 || review.approving}
            onClick={() => void confirmAndApprove(chosen.ids, approveSelectedQuestion(chosen.ids.length), 'Approve')}
          >
            {review.approving
              ? 'Approving…'
              : chosen.ids.length > 0
                ? `Approve ${chosen.ids.length} selected`
                : 'Approve selected'}
          </KitButton>
        </div>
      )}
      {mode === 'Browse' && (
        <div className={styles.filters}>
          <label>
            Teacher
            <KitSelect
              value={filters.teacher ?? ''}
              placeholder="All teachers"
              aria-label="Teacher"
              options={teachers.map((t) => [t.id, `${t.firstName ?? ''} ${t.lastName ?? ''}`.trim()] as const)}
              onChange={(event) => setFilters({ ...filters, teacher: event.target.value || undefined })}
            />
          </label>
          <label>
            Subject
            <KitSelect
              value={filters.subject ?? ''}
              placeholder="All subjects"
              aria-label="Subject"
              options={subjects.map((s) => [s.id, s.name ?? ''] as const)}
              onChange={(event) => setFilters({ ...filters, subject: event.target.value || undefined })}
            />
          </label>
          <SessionTermFilter
            data={sessions}
            allowAll
            sessionId={sessionId}
            termId={filters.term ?? ''}
            wrap={(label, select) => (
              <label key={label}>
                {label}
                {select}
              </label>
            )}
            onChange={(choice) => {
              if (choice.sessionId !== sessionId) {
                setSessionId(choice.sessionId);
                setFilters({ ...filters, term: undefined });
              } else {
                setFilters({ ...filters, term: choice.termId || undefined });
              }
            }}
          />
        </div>
      )}
      {loading && shown.length === 0 ? (
        <p className={styles.muted}>Loading notes…</p>
      ) : shown.length === 0 ? (
        <p className={styles.muted}>{EMPTY_LIST_TEXT[mode]}</p>
      ) : (
        <div className={styles.list}>
          {shown.map((note) => (
            <AdminLessonNoteRow key={note.id} note={note} selected={selected.has(note.id)} actions={actions} />
          ))}
        </div>
      )}
      {reading && (
        <LessonNoteReader
          note={reading}
          busy={busy}
          onClose={() => setReadingId(null)}
          onApprove={(note) => void approve([note.id])}
          onSendBack={(note) => {
            setReadingId(null);
            setSendingBack(note);
          }}
        />
      )}
      {flagging && (
        <LessonNoteCommentDialog
          note={flagging}
          use={FLAG_USE}
          onSubmit={submitFlag}
          onClose={() => setFlagging(null)}
        />
      )}
      {sendingBack && (
        <LessonNoteCommentDialog
          note={sendingBack}
          use={SEND_BACK_USE}
          onSubmit={submitSendBack}
          onClose={() => setSendingBack(null)}
        />
      )}
    </KitPage>
  );
}
