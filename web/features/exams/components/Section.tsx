import { forwardRef, useState, type Dispatch, type SetStateAction } from 'react';
import { RegisteredScreen } from '@/core/app/routes/RegisteredScreen';
import { KitButton, KitDialog } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { useAlert } from '../hooks/useAlert';
import {
  INVALID_TYPE_HEADER,
  INVALID_TYPE_TEXT,
  deleteSection,
  newQuestion,
  placeQuestion,
  questionNumber,
  removeQuestion,
  sectionTitle,
} from '../utils/questionEditor';
import { normaliseRubric, type QuestionItem, type QuestionSection } from '../utils/questionSet';
import type { AcceptedSuggestion } from './AiEnhanceSuggestion';
import { EditSection } from './EditSection';
import { PreviewQuestion } from './PreviewQuestion';
import { QuestionForm } from './QuestionForm';
import { Tip } from './Tip';
import kit from '@/core/ui/compact/kit.module.css';
import styles from './QuestionEditor.module.css';

const SECTION_TIP =
  'Use this section to create meaningful questions that reflect the learning objectives. Consider varying difficulty levels and providing clear instructions if needed.';
export const SECTION_SETTINGS_HEADER = 'How Section Settings Affect Questions';
export const SECTION_SETTINGS_TEXT =
  'All changes made in this section will apply to existing questions, except for changes to the question type. Question-type updates will only affect newly added questions. To modify the type of an existing question, please edit it individually.';

/** Places a saved question in its section, or shows why it cannot go there. */
export function usePlaceQuestion(setSections: Dispatch<SetStateAction<QuestionSection[]>>) {
  const alert = useAlert();
  return (question: QuestionItem, sections: readonly QuestionSection[]) => {
    const placed = placeQuestion(sections, question);
    if (placed.refused) return alert(INVALID_TYPE_TEXT, INVALID_TYPE_HEADER);
    setSections(placed.sections);
  };
}

/** The question with an accepted suggestion's fields. */
export const withSuggestion = (question: QuestionItem, fields: AcceptedSuggestion): QuestionItem => ({
  ...question,
  ...fields,
  ...(fields.rubric ? { rubric: normaliseRubric(fields.rubric) } : {}),
});

export interface SectionProps {
  position: number;
  section: QuestionSection;
  sections: readonly QuestionSection[];
  setSections?: Dispatch<SetStateAction<QuestionSection[]>>;
  readOnly?: boolean;
  /** Opens the AI form for this section; absent when there is no AI context. */
  onGenerate?: (section: QuestionSection) => void;
}

/** One section of a set with its questions; editable unless read-only. */
export const Section = forwardRef<HTMLElement, SectionProps>(function Section(
  { position, section, sections, setSections, readOnly = false, onGenerate },
  ref,
) {
  const alert = useAlert();
  const [editing, setEditing] = useState<QuestionItem | null>(null);
  const [isNewQuestion, setIsNewQuestion] = useState(false);
  const [sectionOpen, setSectionOpen] = useState(false);
  const [importOpen, setImportOpen] = useState(false);
  const editable = !readOnly && Boolean(setSections);
  const place = usePlaceQuestion(setSections ?? (() => undefined));
  const title = sectionTitle(section, position);

  return (
    <section ref={ref} className={styles.section} aria-label={title} data-testid="editor-section">
      <div className={styles.sectionHead}>
        <h3 className={styles.sectionTitle}>
          {title} ({section.type})
        </h3>
        {editable && <Tip text={SECTION_TIP} />}
        {editable && (
          <div className={styles.menu}>
            <KitButton kind="ghost" onClick={() => setImportOpen(true)}>
              Import Questions
            </KitButton>
            {onGenerate && (
              <KitButton kind="ghost" onClick={() => onGenerate(section)}>
                Generate with AI
              </KitButton>
            )}
            <KitButton
              kind="ghost"
              onClick={() => {
                setIsNewQuestion(true);
                setEditing(newQuestion(section));
              }}
            >
              Add Question to Section
            </KitButton>
            <KitButton kind="ghost" onClick={() => setSectionOpen(true)}>
              Edit Section
            </KitButton>
          </div>
        )}
      </div>
      <div>
        <strong>Instructions: </strong>
        <RenderHTML text={section.instructions ?? ''} />
      </div>
      {section.passageImage ? (
        <img src={section.passageImage} alt="Section passage" style={{ maxWidth: '24rem' }} />
      ) : (
        section.passage && <RenderHTML text={section.passage} />
      )}
      <PreviewQuestion
        section={section}
        position={position}
        readOnly={!editable}
        onEdit={(q) => {
          setIsNewQuestion(false);
          setEditing(q);
        }}
        onDelete={(id) => setSections?.((all) => removeQuestion(all, id))}
        onSuggestion={(q, fields) => place(withSuggestion(q, fields), sections)}
      />
      {editing && setSections && (
        <QuestionForm
          questionObj={editing}
          no={questionNumber(sections, editing.id)}
          sections={sections}
          deleteHandler={isNewQuestion ? undefined : (id) => setSections((all) => removeQuestion(all, id))}
          passValueHandler={(_, question) => place(question, sections)}
          setShowQuestionInput={(open) => !open && setEditing(null)}
        />
      )}
      {sectionOpen && setSections && (
        <EditSection
          section={section}
          position={position}
          isNew={false}
          onClose={() => setSectionOpen(false)}
          onDelete={() => {
            setSections((all) => deleteSection(all, section.id));
            setSectionOpen(false);
          }}
          onSave={(saved) => {
            setSections((all) => all.map((s) => (s.id === saved.id ? saved : s)));
            setSectionOpen(false);
            if ((section.questions ?? []).length > 0) alert(SECTION_SETTINGS_TEXT, SECTION_SETTINGS_HEADER);
          }}
        />
      )}
      {importOpen && setSections && (
        <KitDialog
          className={`${kit.modal} ${styles.wide}`}
          label="Import Questions"
          onClose={() => setImportOpen(false)}
        >
          <RegisteredScreen
            name="ImportQuestionsPanel"
            props={{
              currentSectionId: section.id,
              onCopyQuestions: (questions: QuestionItem[]) =>
                setSections((all) =>
                  all.map((s) =>
                    s.id === section.id
                      ? {
                          ...s,
                          questions: [...(s.questions ?? []), ...questions.map((q) => ({ ...q, section: s.id }))],
                        }
                      : s,
                  ),
                ),
              onCopySections: (copied: QuestionSection[]) => setSections((all) => [...all, ...copied]),
              onClose: () => setImportOpen(false),
            }}
          />
          <div className={kit.modalFoot}>
            <KitButton kind="ghost" onClick={() => setImportOpen(false)}>
              Close
            </KitButton>
          </div>
        </KitDialog>
      )}
    </section>
  );
});
