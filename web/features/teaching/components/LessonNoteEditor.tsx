import { useState } from 'react';
import { KitBadge, KitButton, KitDialog, KitInput, kitStyles, KitTextArea } from '@/core/ui/compact/kit';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { useVoiceCapture } from '@/features/voice';
import { useLessonNoteFileCopy } from '../hooks/useLessonNoteFileCopy';
import type { LessonNoteDraft, LocalLessonNote, SchemeFillWeek } from '../types';
import {
  OBJECTIVE_PROMPT,
  appendTranscript,
  attachmentKindLabel,
  attachmentOf,
  htmlToSnippet,
  lessonNoteLabel,
  openFlagOf,
} from '../utils/lessonNotes';
import styles from './LessonNoteEditor.module.css';
import { FileCopyControls } from './FileCopyControls';

/** What a week's scheme of work gets from the editor: the parts it lacks, trimmed ("" for a part it has). */
export interface SchemeText {
  topic: string;
  objective: string;
}

export interface LessonNoteEditorProps {
  note: LocalLessonNote | null;
  weekNumber: number | null;
  classSection: string;
  subject: string;
  term: string;
  school: string;
  schemeOfWorkWeek: string | null;
  /** The scheme-of-work week of this note's week, when it may be shown. */
  planWeek: SchemeFillWeek | null;
  /** Why the scheme of work cannot be filled, from the server. */
  schemeNote: string | null;
  /** Saves; answers whether the note was kept (online or on this computer). */
  onSave: (note: LessonNoteDraft, scheme: SchemeText | null) => Promise<boolean>;
  onResolveFlag: (noteId: string, flagId: string) => Promise<unknown>;
  onDelete?: (noteId: string) => void;
  onClose: () => void;
  isSaving: boolean;
  isResolvingFlag: boolean;
}

/** One note written, dictated, saved, deleted or cleared of a flag, with its week of the scheme of work. */
export function LessonNoteEditor(props: LessonNoteEditorProps) {
  const { note, weekNumber, planWeek, schemeNote, onClose, isSaving } = props;
  const [content, setContent] = useState(note?.content ?? '');
  const [topic, setTopic] = useState('');
  const [objective, setObjective] = useState('');
  const voice = useVoiceCapture();
  const label = lessonNoteLabel({ weekNumber });
  const fillable = Boolean(planWeek?.editable && (planWeek.needsTopic || planWeek.needsObjective));

  const dictate = async () => {
    if (voice.isTranscribing) return;
    if (!voice.isRecording) {
      await voice.start();
      return;
    }
    const transcript = await voice.stop();
    if (transcript) setContent((current) => appendTranscript(current, transcript));
  };

  const save = async () => {
    const draft: LessonNoteDraft = note
      ? { id: note.id, content }
      : {
          school: props.school,
          classSection: props.classSection,
          subject: props.subject,
          term: props.term,
          schemeOfWorkWeek: props.schemeOfWorkWeek,
          ...(weekNumber === null ? {} : { weekNumber }),
          content,
        };
    const scheme =
      fillable && (topic.trim() || objective.trim())
        ? {
            topic: planWeek?.needsTopic ? topic.trim() : '',
            objective: planWeek?.needsObjective ? objective.trim() : '',
          }
        : null;
    await props.onSave(draft, scheme);
  };

  return (
    <KitDialog
      className={`${kitStyles.modal} ${styles.dialog}`}
      label={`${label} — Lesson Note`}
      onClose={onClose}
      outsideCloses
    >
      <div className={`${kitStyles.modalTitle} ${styles.head}`}>
        <h2 className={kitStyles.modalTitle}>{label} — Lesson Note</h2>
        <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <div className={kitStyles.modalBody}>
        {note && <FlagBlock {...props} note={note} />}
        {note && <AttachmentBlock note={note} />}
        {fillable && planWeek ? (
          <SchemeBlock
            week={planWeek}
            topic={topic}
            objective={objective}
            onTopic={setTopic}
            onObjective={setObjective}
          />
        ) : (
          planWeek && <SchemeWeekNotice week={planWeek} forWeek={weekNumber !== null} schemeNote={schemeNote} />
        )}
        <div className={styles.contentHead}>
          <span>Content</span>
          <KitButton kind="ghost" onClick={() => void dictate()} disabled={voice.isTranscribing}>
            {voice.isTranscribing ? 'Transcribing…' : voice.isRecording ? '■ Stop dictation' : '🎙 Dictate'}
          </KitButton>
        </div>
        <RichTextEditor
          state={content}
          onChange={setContent}
          label="Content"
          placeholder={
            weekNumber === null
              ? 'Your lesson notes for the whole term'
              : "How will you actually deliver this week's lesson to your section?"
          }
        />
        {voice.error && (
          <p className={styles.error} role="alert">
            {voice.error}
          </p>
        )}
      </div>
      <div className={`${kitStyles.modalFoot} ${styles.foot}`}>
        {note && props.onDelete ? (
          <KitButton kind="danger" onClick={() => props.onDelete?.(note.id)}>
            Delete
          </KitButton>
        ) : (
          <span />
        )}
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton onClick={() => void save()} disabled={isSaving}>
          {isSaving ? 'Saving…' : 'Save'}
        </KitButton>
      </div>
    </KitDialog>
  );
}

function FlagBlock({
  note,
  onResolveFlag,
  isResolvingFlag,
}: Pick<LessonNoteEditorProps, 'onResolveFlag' | 'isResolvingFlag'> & { note: LocalLessonNote }) {
  const flag = openFlagOf(note);
  if (!flag) return null;
  return (
    <div className={styles.flag}>
      <strong>Admin flagged this note</strong>
      <span>{flag.comment}</span>
      <KitButton
        kind="ghost"
        disabled={isResolvingFlag}
        // A failed resolution leaves the note as it was; the editor stays open.
        onClick={() => void onResolveFlag(note.id, flag.id).catch(() => undefined)}
      >
        {isResolvingFlag ? 'Marking…' : 'Mark as Addressed'}
      </KitButton>
    </div>
  );
}

function AttachmentBlock({ note }: { note: LocalLessonNote }) {
  const attachment = attachmentOf(note);
  const copy = useLessonNoteFileCopy(note.id, attachment?.url);
  if (!attachment) return null;
  return (
    <FileCopyControls copy={copy} openText="Open file" rowClassName={styles.attachment} errorClassName={styles.error}>
      <KitBadge>{attachmentKindLabel(attachment)}</KitBadge>
      <span>{attachment.fileName || 'Uploaded file'}</span>
    </FileCopyControls>
  );
}

/**
 * What the editor says of a week of the scheme it may not fill: the week's topic as the scheme has
 * it, and, when the week still lacks a part, the server's reason it cannot be filled from here.
 */
function SchemeWeekNotice({
  week,
  forWeek,
  schemeNote,
}: {
  week: SchemeFillWeek;
  forWeek: boolean;
  schemeNote: string | null;
}) {
  const lacking = week.needsTopic || week.needsObjective;
  return (
    <>
      {week.topicTitle && (
        <p className={styles.muted}>
          Scheme of work: {week.topicTitle}
          {week.objective ? `. ${htmlToSnippet(week.objective)}` : ''}
        </p>
      )}
      {lacking && forWeek && schemeNote && <p className={styles.muted}>{schemeNote}</p>}
    </>
  );
}

function SchemeBlock({
  week,
  topic,
  objective,
  onTopic,
  onObjective,
}: {
  week: SchemeFillWeek;
  topic: string;
  objective: string;
  onTopic: (value: string) => void;
  onObjective: (value: string) => void;
}) {
  return (
    <section className={styles.scheme} aria-label="Scheme of work for this week">
      <span className={styles.schemeTitle}>Scheme of work for this week</span>
      {week.needsTopic ? (
        <p className={styles.muted}>
          The scheme of work has no topic for this week yet. Add it here and it is filled in for every teacher of this
          class and subject. Leave it empty to skip.
          {!week.needsObjective && week.objective && ` Objective already there: ${htmlToSnippet(week.objective)}`}
        </p>
      ) : (
        <p className={styles.muted}>
          The scheme of work has no objective for this week yet. Add one here, or leave it empty.
          {week.topicTitle && ` Topic: ${week.topicTitle}.`}
        </p>
      )}
      {week.needsTopic && (
        <KitInput
          value={topic}
          maxLength={200}
          placeholder="Topic, e.g. Fractions"
          onChange={(event) => onTopic(event.target.value)}
        />
      )}
      {week.needsObjective && (
        <>
          <span>{OBJECTIVE_PROMPT}</span>
          <KitTextArea
            rows={2}
            value={objective}
            maxLength={1000}
            aria-label={OBJECTIVE_PROMPT}
            placeholder="e.g. add fractions with different denominators"
            onChange={(event) => onObjective(event.target.value)}
          />
        </>
      )}
    </section>
  );
}
