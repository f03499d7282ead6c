import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { KitBadge, KitButton, KitField, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useTeacherLessonNotes } from '../hooks/useTeacherLessonNotes';
import type { LessonNoteDraft, LocalLessonNote, SchemeFillStatus } from '../types';
import { WHOLE_TERM, writeForOptions } from '../utils/lessonNotes';
import { fillSchemeForGrades } from '../utils/schemeFill';
import { importSummary, levelsOfSections, type ImportLessonNotesInput } from '../utils/lessonNoteImport';
import { LessonNoteCard } from './LessonNoteCard';
import { LessonNoteEditor, type SchemeText } from './LessonNoteEditor';
import { LessonNoteFlagBanner } from './LessonNoteFlagBanner';
import { LessonNoteUploadDialog } from './LessonNoteUploadDialog';
import { SubjectSectionPicker } from './SubjectSectionPicker';
import styles from './LessonNotes.module.css';

/** The position of a term among the session's terms, from 1; null when it is not among them. */
const termOrderOf = (terms: ReadonlyArray<{ id: string }>, id: string) => {
  const index = terms.findIndex((t) => t.id === id);
  return index < 0 ? null : index + 1;
};

interface Editing {
  note: LocalLessonNote | null;
  week: number | null;
}

/** The notes of one class section, subject and term, opened in the editor. */
export function TeacherLessonNotes() {
  const data = useTeacherLessonNotes();
  const { loadNotes, loadSchemeFill, currentTermId, sectionsForSubject, isOnline } = data;
  const notify = useNotify();
  const [subject, setSubject] = useState('');
  const [classSection, setClassSection] = useState('');
  const [term, setTerm] = useState('');
  const [schemeFill, setSchemeFill] = useState<SchemeFillStatus | null>(null);
  const [editing, setEditing] = useState<Editing | null>(null);
  const [uploading, setUploading] = useState(false);
  const schemeAsk = useRef(0);

  const classGrade = useMemo(
    () =>
      subject && classSection
        ? (sectionsForSubject(subject).find((s) => s.id === classSection)?.classGrade ?? null)
        : null,
    [classSection, sectionsForSubject, subject],
  );

  useEffect(() => {
    if (!term && currentTermId) setTerm(currentTermId);
  }, [currentTermId, term]);

  useEffect(() => {
    loadNotes({ classSection, subject, term });
  }, [classSection, loadNotes, subject, term]);

  const reloadSchemeFill = useCallback(() => {
    const ask = ++schemeAsk.current;
    setSchemeFill(null);
    void loadSchemeFill({ subject, classGrade, term }).then((status) => {
      if (ask === schemeAsk.current) setSchemeFill(status);
    });
  }, [classGrade, loadSchemeFill, subject, term]);

  useEffect(reloadSchemeFill, [reloadSchemeFill, isOnline]);

  const onSave = async (draft: LessonNoteDraft, scheme: SchemeText | null): Promise<boolean> => {
    const saved = await data.saveNote(draft);
    // A failed save keeps the editor open with what was typed; the save's toast says why.
    if (saved === false) return false;
    const week = editing?.week ?? null;
    setEditing(null);
    if (scheme && week !== null && classGrade !== null) {
      const outcome = await fillSchemeForGrades([classGrade], [{ weekNumber: week, ...scheme }], {
        subject,
        term,
        sectionLevel: classGrade,
        fillScheme: data.fillScheme,
      });
      if (outcome.status) setSchemeFill(outcome.status);
      if (outcome.success) notify('success', outcome.success);
      if (outcome.warning) notify('warning', outcome.warning);
    }
    return true;
  };

  /** Imports an uploaded file's notes, tells what came of it, then fills the scheme of work from it. */
  const onImport = async (
    input: ImportLessonNotesInput,
    schemeWeeks: Array<{ weekNumber: number; topic: string; objective: string }>,
  ) => {
    const counts = await data.importNotes(input);
    const summary = importSummary(counts);
    notify(summary.tone, summary.text);
    if (counts.assignmentNote) notify('warning', counts.assignmentNote);
    if (!schemeWeeks.length) return;
    const levels = levelsOfSections(input.classSections, sectionsForSubject(subject));
    if (!levels.length) return;
    const outcome = await fillSchemeForGrades(levels, schemeWeeks, {
      subject,
      term,
      sectionLevel: classGrade,
      fillScheme: data.fillScheme,
    });
    if (outcome.status) setSchemeFill(outcome.status);
    if (outcome.success) notify('success', outcome.success);
    if (outcome.warning) notify('warning', outcome.warning);
  };

  if (data.refLoading) return <KitPage title="Lesson Notes">Loading…</KitPage>;

  const chosen = Boolean(subject && classSection && term);
  const weekOptions = writeForOptions(data.notes);
  // The list's copy, once reloaded, shows a flag cleared while the editor is open.
  const editedNote = editing?.note ? (data.notes.find((n) => n.id === editing.note?.id) ?? editing.note) : null;
  const planWeekOf = (week: number | null) =>
    isOnline && week !== null ? (schemeFill?.weeks.find((w) => w.weekNumber === week) ?? null) : null;

  return (
    <KitPage title={<>Lesson Notes {!isOnline && <KitBadge tone="warn">Offline</KitBadge>}</>}>
      <div className={styles.toolbar}>
        <SubjectSectionPicker
          subjects={data.subjects}
          sectionsForSubject={sectionsForSubject}
          subject={subject}
          classSection={classSection}
          onChange={(choice) => {
            setSubject(choice.subject);
            setClassSection(choice.classSection);
          }}
        />
        <KitField label="Term">
          <KitSelect
            aria-label="Term"
            value={term}
            placeholder="Select term"
            options={data.terms.map((t) => [t.id, t.name ?? ''] as const)}
            onChange={(event) => setTerm(event.target.value)}
          />
        </KitField>
      </div>
      {chosen && (
        <>
          <div className={styles.actions}>
            <KitSelect
              value=""
              aria-label="Write a note for"
              placeholder="+ Write a note for…"
              options={weekOptions}
              onChange={(event) => {
                const value = event.target.value;
                if (value) setEditing({ note: null, week: value === WHOLE_TERM ? null : Number(value) });
              }}
            />
            <KitButton
              kind="ghost"
              disabled={!isOnline}
              title={isOnline ? undefined : 'Uploading a file needs a connection'}
              onClick={() => setUploading(true)}
            >
              Upload PDF or Word file
            </KitButton>
          </div>
          <LessonNoteFlagBanner
            notes={data.notes}
            onOpenNote={(note) => setEditing({ note, week: note.weekNumber ?? null })}
          />
          {data.notesLoading && data.notes.length === 0 ? (
            <p className={styles.empty}>Loading notes…</p>
          ) : data.notes.length === 0 ? (
            <p className={styles.empty}>
              No lesson notes yet for this class, subject and term. Write one for a week or for the whole term, or
              upload your notes as a PDF or Word file.
            </p>
          ) : (
            <div className={styles.grid}>
              {data.notes.map((note) => (
                <LessonNoteCard
                  key={note.id}
                  note={note}
                  onOpen={(opened) => setEditing({ note: opened, week: opened.weekNumber ?? null })}
                />
              ))}
            </div>
          )}
        </>
      )}
      {uploading && chosen && (
        <LessonNoteUploadDialog
          subject={subject}
          term={term}
          termInfo={data.terms.find((t) => t.id === term) ?? null}
          termOrder={termOrderOf(data.terms, term)}
          classSection={classSection}
          sections={sectionsForSubject(subject)}
          schemeFill={schemeFill}
          onImport={onImport}
          onClose={() => setUploading(false)}
        />
      )}
      {editing && (
        <LessonNoteEditor
          key={editing.note?.id ?? `new-${editing.week ?? WHOLE_TERM}`}
          note={editedNote}
          weekNumber={editing.week}
          classSection={classSection}
          subject={subject}
          term={term}
          school={data.schoolId ?? ''}
          schemeOfWorkWeek={null}
          planWeek={planWeekOf(editing.week)}
          schemeNote={schemeFill?.note ?? null}
          onSave={onSave}
          onResolveFlag={data.resolveFlag}
          onDelete={
            editing.note
              ? (id) => {
                  void data.deleteNote(id).then(() => setEditing(null));
                }
              : undefined
          }
          onClose={() => setEditing(null)}
          isSaving={data.saving}
          isResolvingFlag={data.resolvingFlag}
        />
      )}
    </KitPage>
  );
}
