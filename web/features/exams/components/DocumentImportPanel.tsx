import { mdiFileDocumentOutline } from '@mdi/js';
import { useEffect, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { readAuthSession } from '@/core/app/session/authSession';
import { titleCase } from '@/core/format/textCase';
import { openDialog, readFile } from '@/core/native/services';
import { KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { ProgressNotice } from '@/core/ui/kit/ProgressNotice';
import { EmptyState, ErrorNotice } from '@/core/ui/kit/ScreenStates';
import { stopIfCancelled, useProgressJob } from '@/core/ui/kit/useProgressJob';
import kit from '@/core/ui/compact/kit.module.css';
import type { QuestionImportResult } from '../utils/import/importModel';
import {
  deleteReviewedQuestion,
  previewedQuestion,
  readImportDraft,
  removeImportDraft,
  replaceReviewedQuestion,
  reviewSummary,
  sectionsForImport,
  shownSections,
  writeImportDraft,
} from '../utils/import/importReview';
import { DOCUMENT_UNREADABLE_MESSAGE, parsePdf } from '../utils/import/textImport';
import { importQuestionsFromDocx } from '../utils/import/wordImport';
import type { QuestionItem, QuestionSection } from '../utils/questionSet';
import { PreviewQuestion } from './PreviewQuestion';
import { QuestionForm } from './QuestionForm';

export const NO_QUESTIONS_MESSAGE =
  'No questions could be recognized in this document. Check that it follows the Mirevald question import format, then try again.';

export interface DocumentImportPanelProps {
  onConfirm: (sections: QuestionSection[]) => void;
  onCancel: () => void;
}

type Phase = 'idle' | 'parsing' | 'review' | 'error';

/** Reading a document is one step that cannot stop part-way; a cancel takes effect when it ends. */
export const PARSE_STOPS_AT_STEP = 'Stopping once this document has been read. Nothing is imported.';

const storage = () => globalThis.localStorage;

/** The last part of a path, whichever separator the desktop uses. */
export const fileNameOf = (path: string) => path.split(/[\\/]/).pop() ?? path;

/** Parses a chosen document on this computer: PDFs by their text, anything else as Word. */
export function parseQuestionDocument(path: string, bytes: Uint8Array): Promise<QuestionImportResult> {
  return /\.pdf$/i.test(path) ? parsePdf(bytes) : importQuestionsFromDocx(bytes);
}

/** Imports a Word or PDF question paper: choose, parse on the computer, review, hand to the editor. */
export function DocumentImportPanel({ onConfirm, onCancel }: DocumentImportPanelProps) {
  const teacherId = useAppSelector((state) => String((state.teacher.teacher as { id?: unknown }).id ?? ''));
  const userId = readAuthSession()?.id ?? teacherId;
  const notify = useNotify();
  const parsing = useProgressJob();
  const [phase, setPhase] = useState<Phase>('idle');
  const [fileName, setFileName] = useState('');
  const [result, setResult] = useState<QuestionImportResult | null>(null);
  const [error, setError] = useState('');
  const [editing, setEditing] = useState<QuestionItem | null>(null);

  useEffect(() => {
    const draft = userId ? readImportDraft(storage(), userId) : null;
    if (!draft) return;
    setResult(draft.parsed);
    setFileName(draft.fileName);
    setPhase('review');
  }, [userId]);

  useEffect(() => {
    if (phase === 'review' && result && userId) writeImportDraft(storage(), userId, { parsed: result, fileName });
  }, [phase, result, fileName, userId]);

  const forget = () => {
    if (userId) removeImportDraft(storage(), userId);
  };

  async function choose() {
    setError('');
    const path = await openDialog({
      multiple: false,
      filters: [{ name: 'Question Document', extensions: ['docx', 'pdf'] }],
    });
    if (!path) return;
    const name = fileNameOf(path);
    setFileName(name);
    setPhase('parsing');
    try {
      const outcome = await parsing.run(
        `Parsing ${name}…`,
        async ({ signal }) => {
          const bytes = await readFile(path);
          stopIfCancelled(signal);
          const parsed = await parseQuestionDocument(path, bytes);
          // What was read after a cancel is dropped, not put up for review.
          stopIfCancelled(signal);
          return parsed;
        },
        { stopsAtStep: PARSE_STOPS_AT_STEP },
      );
      // A cancelled parse leaves nothing behind: no review, no draft.
      if (outcome.cancelled) {
        setPhase('idle');
        return;
      }
      const parsed = outcome.value;
      if (!parsed.totalQuestions) {
        setError(NO_QUESTIONS_MESSAGE);
        setPhase('error');
        return;
      }
      setResult(parsed);
      setPhase('review');
      if (parsed.warnings.length > 0) notify('warning', parsed.warnings.join(' '));
    } catch (failure) {
      console.error('[DocumentImportPanel] parse failed:', failure);
      setError(failure instanceof Error && failure.message ? failure.message : DOCUMENT_UNREADABLE_MESSAGE);
      setPhase('error');
    }
  }

  if (phase === 'parsing') {
    return <ProgressNotice job={parsing} />;
  }

  if (phase === 'review' && result) {
    const summary = reviewSummary(result);
    const sections = shownSections(result);
    return (
      <div aria-label="Import review">
        <div className={kit.head}>
          <strong>{fileName}</strong>
          <span data-testid="import-summary">
            {summary.found} {summary.attention}
          </span>
          <KitButton
            kind="ghost"
            onClick={() => {
              forget();
              setResult(null);
              setPhase('idle');
            }}
          >
            Choose a different document
          </KitButton>
        </div>
        {sections.map((section, i) => (
          <div key={section.id}>
            <h4>
              {section.name ? titleCase(section.name) : 'Untitled section'} ({section.type})
            </h4>
            <PreviewQuestion
              section={{ ...section, questions: section.questions.map(previewedQuestion) }}
              position={i + 1}
              onEdit={(q) => setEditing(q)}
              onDelete={(id) => setResult((r) => r && deleteReviewedQuestion(r, id))}
            />
          </div>
        ))}
        {editing && (
          <QuestionForm
            questionObj={editing}
            no={1}
            sections={sections}
            passValueHandler={(_, question) => {
              setResult((r) => r && replaceReviewedQuestion(r, question));
              setEditing(null);
            }}
            setShowQuestionInput={(open) => !open && setEditing(null)}
          />
        )}
        <div className={kit.modalFoot}>
          <KitButton
            kind="ghost"
            onClick={() => {
              forget();
              onCancel();
            }}
          >
            Cancel
          </KitButton>
          <KitButton
            disabled={summary.count === 0}
            onClick={() => {
              onConfirm(sectionsForImport(result));
              forget();
            }}
          >
            Import {summary.count} {summary.count === 1 ? 'Question' : 'Questions'}
          </KitButton>
        </div>
      </div>
    );
  }

  return (
    <EmptyState
      icon={mdiFileDocumentOutline}
      action={
        <>
          {error && <ErrorNotice>{error}</ErrorNotice>}
          <KitButton onClick={() => void choose()}>Choose Document</KitButton>
        </>
      }
    >
      Upload a .docx or .pdf question document. It will be parsed offline — nothing is sent anywhere.
    </EmptyState>
  );
}
