import { titleCase } from '@/core/format/textCase';
import { nameWithSession } from '@/features/structure';
import { KitButton, KitDialog, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import {
  PAPER_CHOICES,
  detailsReady,
  type EditorDetails,
  type EditorExam,
  type SubjectEntry,
} from '../utils/questionEditor';
import { GenericHeader } from './GenericHeader';
import kit from '@/core/ui/compact/kit.module.css';
import styles from './QuestionEditor.module.css';

export type DetailsDialogStep = 'closed' | 'first' | 'save';

export interface QuestionDetailsProps {
  exams: readonly EditorExam[];
  /** The sessions the exams belong to: exams of one name in two sessions are told apart by them. */
  sessions: ReadonlyArray<{ id: string; year?: number | null }>;
  subjects: readonly SubjectEntry[];
  classNames: readonly string[];
  details: EditorDetails;
  setDetails: (patch: Partial<EditorDetails>) => void;
  totals: { sections: number; questions: number; points: number };
  isEdit: boolean;
  saving: boolean;
  step: DetailsDialogStep;
  setStep: (step: DetailsDialogStep) => void;
  /** Leaves the screen: the first step's cancel. */
  onLeave: () => void;
  onSave: () => void;
  onAutoGenerate: () => void;
  onAddQuestion: () => void;
  onAddSection: () => void;
}

/** The set's details: the page header with its totals and actions, and the details dialog. */
export function QuestionDetails({
  exams,
  sessions,
  subjects,
  classNames,
  details,
  setDetails,
  totals,
  isEdit,
  saving,
  step,
  setStep,
  onLeave,
  onSave,
  onAutoGenerate,
  onAddQuestion,
  onAddSection,
}: QuestionDetailsProps) {
  const subjectName = details.subject?.subject.name ?? '';
  const className = typeof details.examClass === 'number' ? (classNames[details.examClass] ?? '') : '';
  const cancel = () => {
    setStep('closed');
    if (step === 'first') onLeave();
  };
  const ready = detailsReady(details);
  return (
    <>
      <GenericHeader
        title={`${isEdit ? 'Edit ' : 'New '}${titleCase(subjectName, true)} Question`}
        tags={[
          { tag: details.exam?.name ?? undefined },
          { tag: details.type?.type ? titleCase(details.type.type) : undefined },
          { tag: details.paper ? titleCase(details.paper) : undefined },
          { tag: className ? titleCase(className) : undefined },
          { tag: details.status || undefined },
        ]}
        LABEL_META={{
          sections: { label: 'Sections', color: 'red' },
          questions: { label: 'Questions', color: 'blue' },
          points: { label: 'Total Points', color: 'green' },
        }}
        counts={totals}
        topbarBtns={[
          { text: 'Auto Generate Questions', onClick: onAutoGenerate },
          { text: 'Add Question', onClick: onAddQuestion },
          { text: 'Add Section', onClick: onAddSection },
          { text: 'Save Question', onClick: () => setStep('save') },
        ]}
      />
      {step !== 'closed' && (
        <KitDialog
          className={`${kit.modal} ${styles.wide}`}
          label={isEdit ? 'Edit Question' : 'New Question'}
          onClose={cancel}
          outsideCloses
        >
          <div className={styles.sectionHead}>
            <h2 className={kit.modalTitle}>{isEdit ? 'Edit Question' : 'New Question'}</h2>
            <div className={styles.menu}>
              <KitButton kind="ghost" aria-label="Close" onClick={cancel}>
                ×
              </KitButton>
            </div>
          </div>
          <div className={styles.grid}>
            <KitField label="Exam *">
              <KitSelect
                value={details.exam?.id ?? ''}
                placeholder="Choose exam"
                options={exams.map(
                  (e) =>
                    [
                      e.id,
                      nameWithSession(
                        titleCase(e.name ?? ''),
                        sessions.find((s) => s.id === e.sessionId),
                      ),
                    ] as const,
                )}
                onChange={(e) => setDetails({ exam: exams.find((x) => x.id === e.target.value) ?? null, type: null })}
              />
            </KitField>
            <KitField label="Exam Type *">
              <KitSelect
                value={details.type?.id ?? ''}
                placeholder="Choose exam type"
                options={(details.exam?.types ?? []).map((t) => [t.id, titleCase(t.type ?? '')] as const)}
                onChange={(e) =>
                  setDetails({ type: (details.exam?.types ?? []).find((t) => t.id === e.target.value) ?? null })
                }
              />
            </KitField>
            <KitField label="Paper">
              <KitSelect
                value={details.paper}
                placeholder="Choose paper type"
                options={PAPER_CHOICES.map((p) => [p, titleCase(p)] as const)}
                onChange={(e) => setDetails({ paper: e.target.value })}
              />
            </KitField>
            <KitField label="Save as">
              <KitSelect
                value={details.status}
                options={[
                  ['DRAFT', 'Draft'],
                  ['SUBMITTED', 'Submitted'],
                ]}
                onChange={(e) => setDetails({ status: e.target.value })}
              />
            </KitField>
            <KitField label="Subject *">
              <select
                className={kit.input}
                value={details.subject?.subject.id ?? ''}
                onChange={(e) =>
                  setDetails({
                    subject: subjects.find((s) => s.subject.id === e.target.value) ?? null,
                    examClass: null,
                  })
                }
              >
                <option value="" disabled>
                  — None —
                </option>
                {subjects.map((s) => (
                  <option key={s.subject.id} value={s.subject.id}>
                    {titleCase(s.subject.name ?? '', true)}
                  </option>
                ))}
              </select>
            </KitField>
            <KitField label="Class *">
              <select
                className={kit.input}
                value={typeof details.examClass === 'number' ? String(details.examClass) : ''}
                onChange={(e) => setDetails({ examClass: e.target.value === '' ? null : Number(e.target.value) })}
              >
                <option value="">— None —</option>
                {(details.subject?.classes ?? []).map((level) => (
                  <option key={level} value={String(level)}>
                    {titleCase(classNames[level] ?? '')}
                  </option>
                ))}
              </select>
            </KitField>
            <KitField label="Total Points">
              <KitInput readOnly value={totals.points} />
            </KitField>
          </div>
          <KitField label="Instructions (one per line)">
            <KitTextArea
              rows={4}
              value={details.instructions}
              placeholder="Write general instructions for this exam here…"
              onChange={(e) => setDetails({ instructions: e.target.value })}
            />
          </KitField>
          <div className={kit.modalFoot}>
            <KitButton kind="ghost" onClick={cancel}>
              Cancel
            </KitButton>
            {step === 'first' ? (
              <KitButton onClick={() => setStep('closed')}>Continue</KitButton>
            ) : (
              <KitButton disabled={saving || !ready} onClick={onSave}>
                {saving ? 'Saving…' : isEdit ? 'Save Changes' : 'Save Question'}
              </KitButton>
            )}
          </div>
        </KitDialog>
      )}
    </>
  );
}
