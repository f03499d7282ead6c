/**
 * The actions a class teacher's report page offers whichever kind of report it shows: generating
 * one student's report or the whole class's, saving the form and deleting a report, each with its
 * busy marker, its readiness check and its notices. The kind hands in what differs: its store, its
 * operations, its words and its offline drafts.
 */
import { useApolloClient, type ApolloClient, type DocumentNode } from '@apollo/client';
import { useCallback, useState } from 'react';
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  classGenerationNotice,
  classReportReadiness,
  isLocalId,
  type ClassGenerationAnswer,
  type ClassReportIds,
} from '../utils/classReports';

type Rec = Record<string, unknown>;

/** One kind of class report as these actions need it. */
export interface ClassReportKind {
  /** The local store the kind's records are written to. */
  store: string;
  deleteMutation: DocumentNode;
  /** The console prefix, and each action's words after it. */
  log: string;
  failed: Record<'generate' | 'generateAll' | 'save' | 'delete', string>;
  /** Why nothing may be generated while the class has no class teacher. */
  noClassTeacher: string;
}

/** What the page hands in: the class, its reports and the kind's own steps. */
export interface ClassReportSteps<Report extends { id: string }, Values> extends ClassReportIds {
  students: Rec[];
  isOnline: boolean;
  reportByStudent: ReadonlyMap<string, Report>;
  studentIdOf: (student: Rec) => string;
  /** Reads the list again from the store. */
  reload: () => Promise<unknown>;
  /** One student's report: generated online, or the kind's offline answer. */
  generateOne: (student: Rec) => Promise<void>;
  /** The whole class generated on the server; its answer, once the class's reports are fetched again. */
  generateClass: () => Promise<ClassGenerationAnswer | null | undefined>;
  /** Without a connection: drafts for the students who have no report yet. */
  draftMissing: (missing: Rec[]) => Promise<void>;
  /** Writes the form, online or into the store. */
  save: (report: Report | null, values: Values, student: Rec) => Promise<void>;
}

/**
 * Deletes a report: online and known to the server, on the server first (already gone counts as
 * done); then the local copy, whose removal queues the deletion where the server still has it.
 */
export async function deleteReport(
  client: ApolloClient<object>,
  kind: Pick<ClassReportKind, 'store' | 'deleteMutation'>,
  id: string,
  isOnline: boolean,
): Promise<void> {
  if (isOnline && !isLocalId(id)) {
    try {
      await client.mutate({ mutation: kind.deleteMutation, variables: { id } });
    } catch (error) {
      if (!isNotFoundFailure({ error, errors: [] })) throw error;
    }
  }
  await DB.remove(kind.store, id);
}

export function useClassReportActions<Report extends { id: string }, Values>(
  kind: ClassReportKind,
  steps: ClassReportSteps<Report, Values>,
) {
  const client = useApolloClient();
  const notify = useNotify();
  const [generatingAll, setGeneratingAll] = useState(false);
  const [generatingId, setGeneratingId] = useState<string | null>(null);
  const [savingId, setSavingId] = useState<string | null>(null);
  const [deletingId, setDeletingId] = useState<string | null>(null);
  const { sectionId, termId, schoolId, teacherId, isOnline, students, reportByStudent, studentIdOf } = steps;
  const { reload, generateOne, generateClass, draftMissing, save } = steps;

  const ready = useCallback(() => {
    const problem = classReportReadiness({ sectionId, termId, schoolId, teacherId }, kind.noClassTeacher);
    if (problem) notify('error', problem);
    return !problem;
  }, [kind.noClassTeacher, notify, schoolId, sectionId, teacherId, termId]);

  const failure = useCallback(
    (action: keyof ClassReportKind['failed'], error: unknown, fallback: string) => {
      console.error(`${kind.log} ${kind.failed[action]}`, error);
      notify('error', errorText(error, fallback));
    },
    [kind, notify],
  );

  const onGenerate = useCallback(
    async (student: Rec) => {
      if (!ready()) return;
      setGeneratingId(studentIdOf(student));
      try {
        await generateOne(student);
      } catch (error) {
        failure('generate', error, 'Failed to generate report');
      } finally {
        setGeneratingId(null);
      }
    },
    [failure, generateOne, ready, studentIdOf],
  );

  const onGenerateAll = useCallback(async () => {
    if (!ready()) return;
    setGeneratingAll(true);
    try {
      if (isOnline) {
        const notice = classGenerationNotice(await generateClass());
        notify(notice.kind, notice.text);
      } else {
        const missing = students.filter((s) => !reportByStudent.has(studentIdOf(s)));
        if (missing.length === 0) notify('info', 'All students already have a report');
        else await draftMissing(missing);
      }
      await reload();
    } catch (error) {
      failure('generateAll', error, 'Batch generation failed');
    } finally {
      setGeneratingAll(false);
    }
  }, [draftMissing, failure, generateClass, isOnline, notify, ready, reload, reportByStudent, studentIdOf, students]);

  /** Saves the form; answers whether it was saved, so the form stays open with its values when not. */
  const onSave = useCallback(
    async (report: Report | null, values: Values, student: Rec): Promise<boolean> => {
      if (!ready()) return false;
      setSavingId(report?.id ?? studentIdOf(student));
      try {
        await save(report, values, student);
        await reload();
        return true;
      } catch (error) {
        failure('save', error, 'Failed to save report');
        return false;
      } finally {
        setSavingId(null);
      }
    },
    [failure, ready, reload, save, studentIdOf],
  );

  const onDelete = useCallback(
    async (report: Report) => {
      setDeletingId(report.id);
      try {
        await deleteReport(client, kind, report.id, isOnline);
        notify('success', 'Report deleted');
      } catch (error) {
        failure('delete', error, 'Failed to delete report');
      } finally {
        setDeletingId(null);
        await reload();
      }
    },
    [client, failure, isOnline, kind, notify, reload],
  );

  return { generatingAll, generatingId, savingId, deletingId, ready, onGenerate, onGenerateAll, onSave, onDelete };
}
