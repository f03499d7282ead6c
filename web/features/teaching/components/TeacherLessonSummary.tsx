import { useState } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import type { SaveSummaryInput } from '../api/lessonAids';
import { useTeacherLessonSummary } from '../hooks/useTeacherLessonAids';
import { AI_FAILED, SUMMARY_NEEDS_NOTE, hasText, type AidSource, type LessonSummary } from '../utils/lessonAids';
import { htmlToSnippet } from '../utils/lessonNotes';
import { AidEditorFrame, AidPage, AidWeekCard, EditorError, type AidEditorProps } from './LessonAidFrame';
import editorStyles from './LessonNoteEditor.module.css';

/** A week's summary on the grid: a line of its text. */
export function SummaryCard({
  week,
  record,
  onOpen,
}: {
  week: number;
  record: LessonSummary | null;
  onOpen: () => void;
}) {
  return <AidWeekCard week={week} line={record ? htmlToSnippet(record.content) : 'No summary yet'} onOpen={onOpen} />;
}

type EditorProps = AidEditorProps<LessonSummary, string, SaveSummaryInput>;

/** A week's recap for students, written by hand or generated from the week's lesson note. */
export function SummaryEditor(props: EditorProps) {
  const { week, record, choice } = props;
  const [content, setContent] = useState(record?.content ?? '');
  const [source, setSource] = useState<AidSource>(record?.source === 'AI' ? 'AI' : 'MANUAL');
  const [message, setMessage] = useState('');
  const [generation, setGeneration] = useState(0);

  const generate = async () => {
    setMessage('');
    if (!hasText(props.noteContent)) {
      setMessage(SUMMARY_NEEDS_NOTE);
      return;
    }
    try {
      const made = await props.generate({
        content: props.noteContent,
        subject: choice.subject,
        classLevel: props.classLevel,
      });
      if (!made) return;
      setContent(made);
      setSource('AI');
      setGeneration((g) => g + 1);
    } catch (error) {
      setMessage((error as Error)?.message || AI_FAILED);
    }
  };

  const save = async () => {
    const saved = await props.onSave({ ...choice, weekNumber: week, content, source });
    if (saved !== false) props.onClose();
  };

  return (
    <AidEditorFrame
      title={`Week ${week} — Summary`}
      saving={props.saving}
      onSave={() => void save()}
      onDelete={props.onDelete}
      onClose={props.onClose}
    >
      <div className={editorStyles.contentHead}>
        <span>Content</span>
        <KitButton kind="ghost" disabled={props.generating} onClick={() => void generate()}>
          {props.generating ? 'Generating…' : '✦ Generate with AI'}
        </KitButton>
      </div>
      <EditorError text={message} />
      <RichTextEditor
        key={generation}
        state={content}
        onChange={setContent}
        label="Content"
        placeholder="A short, student-friendly recap of this week's lesson."
      />
    </AidEditorFrame>
  );
}

/** The summaries of a class section, subject and term, week by week. */
export function TeacherLessonSummary() {
  const data = useTeacherLessonSummary();
  return (
    <AidPage
      title="Summary"
      loadingText="Loading summaries…"
      data={data}
      load={data.loadSummaries}
      generate={data.generateSummary}
      save={data.saveSummary}
      remove={data.deleteSummary}
      Card={SummaryCard}
      Editor={SummaryEditor}
    />
  );
}
