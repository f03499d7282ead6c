import { useEffect, useState, type ComponentType, type ReactNode } from 'react';
import { KitBadge, KitButton, KitDialog, KitField, KitPage, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import type { GenerateInput } from '../api/lessonAids';
import { useSelectionStore } from '../hooks/useSelectionStore';
import type { LocalLessonNote, TeachingSectionOption, TeachingTerm } from '../types';
import { weekNoteContent, weekRange } from '../utils/lessonAids';
import { SubjectSectionPicker } from './SubjectSectionPicker';
import styles from './LessonNotes.module.css';
import editorStyles from './LessonNoteEditor.module.css';

export interface AidChoice {
  subject: string;
  classSection: string;
  term: string;
}

interface ChoiceOptions {
  currentTermId: string | null;
  sectionsForSubject: (subject: string) => TeachingSectionOption[];
}

/** The section, subject and term of a lesson-aid page; the term starts as the current one. */
export function useAidChoice({ currentTermId, sectionsForSubject }: ChoiceOptions) {
  const [choice, setChoice] = useState<AidChoice>({ subject: '', classSection: '', term: '' });
  useEffect(() => {
    if (!choice.term && currentTermId) setChoice((c) => ({ ...c, term: currentTermId }));
  }, [choice.term, currentTermId]);
  const chosen = Boolean(choice.subject && choice.classSection && choice.term);
  const classLevel =
    choice.subject && choice.classSection
      ? (sectionsForSubject(choice.subject).find((s) => s.id === choice.classSection)?.classGrade ?? null)
      : null;
  return { choice, setChoice, chosen, classLevel };
}

interface ToolbarProps {
  subjects: ReadonlyArray<{ id: string; name: string }>;
  sectionsForSubject: (subject: string) => TeachingSectionOption[];
  terms: readonly TeachingTerm[];
  choice: AidChoice;
  onChange: (choice: AidChoice) => void;
  children?: ReactNode;
}

/** The subject and class picker and the "Term" select every lesson-aid page opens with. */
export function AidToolbar({ subjects, sectionsForSubject, terms, choice, onChange, children }: ToolbarProps) {
  return (
    <div className={styles.toolbar}>
      <SubjectSectionPicker
        subjects={subjects}
        sectionsForSubject={sectionsForSubject}
        subject={choice.subject}
        classSection={choice.classSection}
        onChange={(next) => onChange({ ...choice, ...next })}
      />
      <KitField label="Term">
        <KitSelect
          aria-label="Term"
          value={choice.term}
          placeholder="Select term"
          options={terms.map((t) => [t.id, t.name ?? ''] as const)}
          onChange={(event) => onChange({ ...choice, term: event.target.value })}
        />
      </KitField>
      {children}
    </div>
  );
}

interface EditorFrameProps {
  title: string;
  saving: boolean;
  onSave: () => void;
  onDelete?: () => void;
  onClose: () => void;
  children: ReactNode;
}

/** The dialog of a week's key points or summary: "×", the backdrop and "Cancel" close it. */
export function AidEditorFrame({ title, saving, onSave, onDelete, onClose, children }: EditorFrameProps) {
  return (
    <KitDialog className={`${kitStyles.modal} ${editorStyles.dialog}`} label={title} onClose={onClose} outsideCloses>
      <div className={`${kitStyles.modalTitle} ${editorStyles.head}`}>
        <h2 className={kitStyles.modalTitle}>{title}</h2>
        <button type="button" className={editorStyles.close} aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <div className={kitStyles.modalBody}>{children}</div>
      <div className={`${kitStyles.modalFoot} ${editorStyles.foot}`}>
        {onDelete ? (
          <KitButton kind="danger" onClick={onDelete}>
            Delete
          </KitButton>
        ) : (
          <span />
        )}
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton onClick={onSave} disabled={saving}>
          {saving ? 'Saving…' : 'Save'}
        </KitButton>
      </div>
    </KitDialog>
  );
}

/** A week's card in the grid of a lesson-aid page. */
export function AidWeekCard({ week, line, onOpen }: { week: number; line: string; onOpen: () => void }) {
  return (
    <button type="button" className={styles.card} onClick={onOpen}>
      <span className={styles.cardHead}>Week {week}</span>
      <span className={styles.snippet}>{line}</span>
    </button>
  );
}

/** The error line of an editor. */
export const EditorError = ({ text }: { text: string }) =>
  text ? (
    <p className={editorStyles.error} role="alert">
      {text}
    </p>
  ) : null;

interface AidData<TRecord> {
  isOnline: boolean;
  refLoading: boolean;
  subjects: ReadonlyArray<{ id: string; name: string }>;
  sectionsForSubject: (subject: string) => TeachingSectionOption[];
  terms: readonly TeachingTerm[];
  currentTermId: string | null;
  items: TRecord[];
  itemsLoading: boolean;
}

/** What the page hands the editor of the week opened. */
export interface AidEditorProps<TRecord, TMade, TInput> {
  week: number;
  record: TRecord | null;
  choice: AidChoice;
  /** The content of the week's own lesson note ("" without one; the whole-term note never counts). */
  noteContent: string;
  classLevel: number | null;
  saving: boolean;
  generating: boolean;
  generate: (input: GenerateInput) => Promise<TMade>;
  /** Answers false when the save failed, so the editor stays open with what was typed. */
  onSave: (input: TInput) => Promise<unknown>;
  /** Offered only when the week has a record. */
  onDelete?: () => void;
  onClose: () => void;
}

interface AidPageProps<TRecord, TMade, TInput> {
  title: string;
  loadingText: string;
  data: AidData<TRecord> & { saving: boolean; generating: boolean };
  load: (choice: AidChoice) => void;
  generate: (input: GenerateInput) => Promise<TMade>;
  save: (input: TInput) => Promise<unknown>;
  remove: (id: string) => Promise<unknown>;
  Card: ComponentType<{ week: number; record: TRecord | null; onOpen: () => void }>;
  Editor: ComponentType<AidEditorProps<TRecord, TMade, TInput>>;
}

/**
 * A lesson-aid page: the toolbar, one card per week from 1 to the largest week among its records
 * and the lesson notes of the choice, and the editor of the week opened.
 */
export function AidPage<TRecord extends { id: string; weekNumber?: number | null }, TMade, TInput>({
  title,
  loadingText,
  data,
  load,
  generate,
  save,
  remove,
  Card,
  Editor,
}: AidPageProps<TRecord, TMade, TInput>) {
  // Only the notes of the choice are read here: the page's data already carries the teaching
  // options, and a second copy of their loader would read and redraw them on its own schedule.
  const {
    chosen: notesChosen,
    list: noteList,
    select: loadNotes,
  } = useSelectionStore<LocalLessonNote>('lesson_notes', 'AidPage');
  const notes = notesChosen ? noteList.items : [];
  const { choice, setChoice, chosen, classLevel } = useAidChoice(data);
  const [editing, setEditing] = useState<number | null>(null);

  useEffect(() => {
    load(choice);
    loadNotes(choice);
  }, [choice, load, loadNotes]);

  if (data.refLoading) return <KitPage title={title}>Loading…</KitPage>;
  const recordOf = (week: number) => data.items.find((r) => Number(r.weekNumber) === week) ?? null;
  const edited = editing === null ? null : recordOf(editing);

  return (
    <KitPage
      title={
        <>
          {title} {!data.isOnline && <KitBadge tone="warn">Offline</KitBadge>}
        </>
      }
    >
      <AidToolbar {...data} choice={choice} onChange={setChoice} />
      {chosen &&
        (data.itemsLoading && data.items.length === 0 ? (
          <p className={styles.empty}>{loadingText}</p>
        ) : (
          <div className={styles.grid}>
            {weekRange(data.items, notes).map((week) => (
              <Card key={week} week={week} record={recordOf(week)} onOpen={() => setEditing(week)} />
            ))}
          </div>
        ))}
      {editing !== null && (
        <Editor
          key={editing}
          week={editing}
          record={edited}
          choice={choice}
          noteContent={weekNoteContent(notes, editing)}
          classLevel={classLevel}
          saving={data.saving}
          generating={data.generating}
          generate={generate}
          onSave={save}
          onDelete={edited ? () => void remove(edited.id).then(() => setEditing(null)) : undefined}
          onClose={() => setEditing(null)}
        />
      )}
    </KitPage>
  );
}
