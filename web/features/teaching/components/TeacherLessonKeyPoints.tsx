import { useState } from 'react';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import type { SaveKeyPointsInput } from '../api/lessonAids';
import { useTeacherLessonKeyPoints } from '../hooks/useTeacherLessonAids';
import {
  AI_FAILED,
  KEY_POINTS_NEED_NOTE,
  NO_COMPLETE_CARD,
  cardsOf,
  cardsToSave,
  hasText,
  type AidSource,
  type LessonKeyPoints,
} from '../utils/lessonAids';
import { AidEditorFrame, AidPage, AidWeekCard, EditorError, type AidEditorProps } from './LessonAidFrame';
import editorStyles from './LessonNoteEditor.module.css';

/** A week's key points on the grid: how many flashcards it has. */
export function KeyPointsCard({
  week,
  record,
  onOpen,
}: {
  week: number;
  record: LessonKeyPoints | null;
  onOpen: () => void;
}) {
  const count = cardsOf(record).length;
  const line = record ? `${count} ${count === 1 ? 'flashcard' : 'flashcards'}` : 'No key points yet';
  return <AidWeekCard week={week} line={line} onOpen={onOpen} />;
}

type EditorProps = AidEditorProps<LessonKeyPoints, Array<{ front: string; back: string }>, SaveKeyPointsInput>;

/** A week's flashcards written by hand or generated from the week's lesson note. */
export function KeyPointsEditor(props: EditorProps) {
  const { week, record, choice } = props;
  const initial = cardsOf(record).map(({ front, back }) => ({ front, back }));
  const [cards, setCards] = useState(initial.length ? initial : [{ front: '', back: '' }]);
  const [source, setSource] = useState<AidSource>(record?.source === 'AI' ? 'AI' : 'MANUAL');
  const [message, setMessage] = useState('');
  // The rich-text backs are remounted when a generation replaces the cards.
  const [generation, setGeneration] = useState(0);

  const generate = async () => {
    setMessage('');
    if (!hasText(props.noteContent)) {
      setMessage(KEY_POINTS_NEED_NOTE);
      return;
    }
    try {
      const made = await props.generate({
        content: props.noteContent,
        subject: choice.subject,
        classLevel: props.classLevel,
      });
      if (!made.length) return;
      setCards(made.map(({ front, back }) => ({ front, back })));
      setSource('AI');
      setGeneration((g) => g + 1);
    } catch (error) {
      setMessage((error as Error)?.message || AI_FAILED);
    }
  };

  const save = async () => {
    setMessage('');
    const keyPoints = cardsToSave(cards);
    if (!keyPoints.length) {
      setMessage(NO_COMPLETE_CARD);
      return;
    }
    const saved = await props.onSave({ ...choice, weekNumber: week, keyPoints, source });
    if (saved !== false) props.onClose();
  };

  const setCard = (index: number, patch: Partial<{ front: string; back: string }>) =>
    setCards((current) => current.map((card, i) => (i === index ? { ...card, ...patch } : card)));

  return (
    <AidEditorFrame
      title={`Week ${week} — Key Points`}
      saving={props.saving}
      onSave={() => void save()}
      onDelete={props.onDelete}
      onClose={props.onClose}
    >
      <div className={editorStyles.contentHead}>
        <span>Flashcards</span>
        <KitButton kind="ghost" disabled={props.generating} onClick={() => void generate()}>
          {props.generating ? 'Generating…' : '✦ Generate with AI'}
        </KitButton>
      </div>
      <EditorError text={message} />
      {cards.map((card, i) => (
        <fieldset key={`${generation}-${i}`} className={editorStyles.scheme}>
          <legend>Flashcard {i + 1}</legend>
          <KitInput
            aria-label={`Flashcard ${i + 1} front`}
            placeholder="Front — a question or term"
            value={card.front}
            onChange={(event) => setCard(i, { front: event.target.value })}
          />
          <RichTextEditor
            state={card.back}
            onChange={(back) => setCard(i, { back })}
            label={`Flashcard ${i + 1} back`}
            placeholder="Back — the answer or explanation"
          />
          {cards.length > 1 && (
            <KitButton kind="ghost" onClick={() => setCards((current) => current.filter((_, j) => j !== i))}>
              Remove
            </KitButton>
          )}
        </fieldset>
      ))}
      <KitButton kind="ghost" onClick={() => setCards((current) => [...current, { front: '', back: '' }])}>
        + Add flashcard
      </KitButton>
    </AidEditorFrame>
  );
}

/** The key points of a class section, subject and term, week by week. */
export function TeacherLessonKeyPoints() {
  const data = useTeacherLessonKeyPoints();
  return (
    <AidPage
      title="Key Points"
      loadingText="Loading key points…"
      data={data}
      load={data.loadKeyPoints}
      generate={data.generateKeyPoints}
      save={data.saveKeyPoints}
      remove={data.deleteKeyPoints}
      Card={KeyPointsCard}
      Editor={KeyPointsEditor}
    />
  );
}
