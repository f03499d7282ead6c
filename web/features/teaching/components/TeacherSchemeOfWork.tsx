import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitButton, KitPage } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useTeacherSchemeOfWork } from '../hooks/useTeacherSchemeOfWork';
import type { SchemeWeek, WeekSaveInput } from '../utils/schemeOfWork';
import { RevisionNotesBanner } from './RevisionNotesBanner';
import { SchemeOfWorkHeader } from './SchemeOfWorkHeader';
import { SchemeOfWorkOpener } from './SchemeOfWorkOpener';
import { SchemeWeekEditor } from './SchemeWeekEditor';
import { SchemeWeekGrid } from './SchemeWeekGrid';
import styles from './SchemeOfWork.module.css';

const EMPTY_TEXT =
  "This scheme is empty — apply the national curriculum's topics for this subject/class/term as a starting point, if one exists.";

/** The teacher's scheme of work: a subject, class and term opened, its weeks filled one by one, and signed off. */
export function TeacherSchemeOfWork() {
  const data = useTeacherSchemeOfWork();
  const notify = useNotify();
  const { activeScheme: scheme, isOnline } = data;
  const [editingId, setEditingId] = useState<string | null>(null);
  const [templateMessage, setTemplateMessage] = useState<string | null>(null);
  const editing = editingId ? (data.weeks.find((w) => w.id === editingId) ?? null) : null;

  const applyTemplate = async () => {
    setTemplateMessage(null);
    let result: { applied: boolean; weeksUpdated?: number };
    try {
      result = await data.applyNationalTemplate();
    } catch (error) {
      // A refused or failed request is not "no matching curriculum": say what went wrong.
      notify('error', errorText(error, 'Could not apply the national curriculum.'));
      return;
    }
    const n = result.weeksUpdated ?? 0;
    setTemplateMessage(
      result.applied
        ? `Filled ${n} ${n === 1 ? 'week' : 'weeks'} from the national curriculum.`
        : 'No matching national curriculum found for this subject/class/term.',
    );
  };

  const signOff = () =>
    void data
      .signOffSchemeOfWork()
      .catch((error: unknown) => notify('error', errorText(error, 'Could not sign off this scheme of work.')));

  // A save that failed keeps the editor open with what was typed; one kept online or queued closes it.
  const save = async (input: WeekSaveInput) => {
    const result = await data.saveWeek(input);
    if (result) setEditingId(null);
  };

  return (
    <KitPage title="Scheme of Work" actions={!isOnline && <KitBadge tone="warn">Offline</KitBadge>}>
      {data.refLoading ? (
        <Spinner message="Loading your subjects…" />
      ) : (
        <SchemeOfWorkOpener
          subjects={data.subjects}
          terms={data.terms}
          currentTermId={data.currentTermId}
          gradesForSubject={data.gradesForSubject}
          onOpen={(choice) => void data.openSchemeOfWork(choice)}
          resolving={data.resolvingScheme}
          error={data.schemeError}
          isOnline={isOnline}
        />
      )}
      {scheme && (
        <>
          <SchemeOfWorkHeader
            scheme={scheme}
            mySignOffStatus={data.mySignOffStatus}
            onSignOff={signOff}
            signingOff={data.signingOff}
            isOnline={isOnline}
            pendingOfflineCount={data.pendingOfflineCount}
          />
          <RevisionNotesBanner revisionNotes={scheme.revisionNotes ?? []} />
          {isOnline && data.isSchemeEmpty && (
            <section className={styles.banner} aria-label="National curriculum">
              <span>{EMPTY_TEXT}</span>
              <KitButton disabled={data.applyingNationalTemplate} onClick={() => void applyTemplate()}>
                {data.applyingNationalTemplate ? 'Checking…' : 'Apply National Curriculum Template'}
              </KitButton>
            </section>
          )}
          {templateMessage && <p role="status">{templateMessage}</p>}
          <SchemeWeekGrid
            weeks={data.weeks}
            loading={data.weeksLoading}
            isWeekEditable={data.isWeekEditable}
            revisionNotes={scheme.revisionNotes ?? []}
            onOpenWeek={(week: SchemeWeek) => setEditingId(week.id)}
            weekEditStatus={data.weekEditStatus}
            onDiscardFailedEdits={(id) => void data.discardFailedWeekEdits(id)}
          />
          {editing && (
            <SchemeWeekEditor
              key={editing.id}
              week={editing}
              editable={data.isWeekEditable(editing)}
              subject={scheme.subject?.id ?? ''}
              classGrade={scheme.classGrade}
              school={scheme.school?.id ?? ''}
              fetchTopics={data.fetchTopics}
              onCreateTopic={data.createTopic}
              onAcquireLock={data.acquireLock}
              onReleaseLock={data.releaseLock}
              onSave={save}
              onClose={() => setEditingId(null)}
              isOnline={isOnline}
              isSaving={data.savingWeek}
              teacherId={(data.teacher?.id as string | undefined) ?? null}
            />
          )}
        </>
      )}
    </KitPage>
  );
}
