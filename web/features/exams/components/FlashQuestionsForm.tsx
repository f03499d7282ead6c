import { useState, type ChangeEvent } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitDialog, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import {
  ENGLISH_PAPERS,
  GENERAL_TYPES,
  PAPER1_COUNTS,
  PAPER3_COUNTS,
  emptyFlashForm,
  flashFormFrom,
  flashFormProblem,
  generateInput,
  isEnglishMode,
  isTopicChosen,
  mergeTopicText,
  toggleSchemeTopic,
  type CountField,
  type FlashFormState,
  type GenerateQuestionInput,
} from '../utils/flashQuestions';
import type { SubjectEntry } from '../utils/questionEditor';
import type { QuestionSection } from '../utils/questionSet';
import { SchemeTopicPicker } from './SchemeTopicPicker';
import { Tip } from './Tip';
import kit from '@/core/ui/compact/kit.module.css';
import styles from './QuestionEditor.module.css';

export interface FlashQuestionsFormProps {
  setShowAIInput: (open: boolean) => void;
  subjects: readonly SubjectEntry[];
  subject: SubjectEntry | null;
  subjectChangeHandler: (entry: SubjectEntry | null) => void;
  examClass: number | null;
  examClassChangeHandler: (level: number | null) => void;
  classNames: readonly string[];
  paper?: string;
  paperChangeHandler?: (event: ChangeEvent<HTMLSelectElement>) => void;
  term?: string | null;
  canMarkScheme?: boolean;
  section?: QuestionSection | null;
  aiObj?: GenerateQuestionInput | null;
  onGenerate: (input: GenerateQuestionInput) => void;
}

type EnglishList = 'structureTopics' | 'compositionTopics' | 'speechworkTopics' | 'literatureTopics';
type IncludeFlag = 'includeLiterature' | 'includeSpeechWork' | 'includeSummary' | 'includeComprehension';

/** The English papers' parts that may be left in or out, each with its help text. */
const INCLUDE_BOXES: Readonly<Record<string, ReadonlyArray<readonly [IncludeFlag, string, string]>>> = {
  'paper 1': [
    ['includeLiterature', 'Include Literature', 'Check this field if you want literature included in question'],
    ['includeSpeechWork', 'Include Speech Work', 'Check this field if you want speech work included in question'],
  ],
  'paper 2': [
    ['includeSummary', 'Include Summary', 'Check this field if you want summary section included in question'],
    [
      'includeComprehension',
      'Include Comprehension',
      'Check this field if you want comprehension section included in question',
    ],
  ],
};

/** The request for AI-written questions, for the whole set or for one section. */
export function FlashQuestionsForm({
  setShowAIInput,
  subjects,
  subject,
  subjectChangeHandler,
  examClass,
  examClassChangeHandler,
  classNames,
  paperChangeHandler,
  term = null,
  canMarkScheme = false,
  section = null,
  aiObj = null,
  onGenerate,
}: FlashQuestionsFormProps) {
  const notify = useNotify();
  const forSection = Boolean(section);
  const sectionType = section && section.type !== 'ANY' ? String(section.type) : '';
  const [form, setForm] = useState<FlashFormState>(() =>
    aiObj ? flashFormFrom(aiObj) : { ...emptyFlashForm(), questionType: sectionType, forSection },
  );
  const [topicEntry, setTopicEntry] = useState('');
  const [editingTopic, setEditingTopic] = useState<number | null>(null);
  const [englishEntries, setEnglishEntries] = useState<Record<EnglishList, string>>({
    structureTopics: '',
    compositionTopics: '',
    speechworkTopics: '',
    literatureTopics: '',
  });
  const [replaceList, setReplaceList] = useState<EnglishList | null>(null);
  const subjectName = subject?.subject.name ?? '';
  const english = isEnglishMode(subjectName, forSection);
  const classLevel = typeof examClass === 'number' ? (classNames[examClass] ?? '') : '';
  const type = sectionType || form.questionType;
  const set = (patch: Partial<FlashFormState>) => setForm((f) => ({ ...f, ...patch }));
  const count = (field: CountField, label: string) => (
    <KitField key={field} label={label}>
      <KitInput
        type="number"
        min={1}
        placeholder="Enter number"
        value={form.counts[field] ?? ''}
        onChange={(e) => setForm((f) => ({ ...f, counts: { ...f.counts, [field]: e.target.value } }))}
      />
    </KitField>
  );

  const generate = () => {
    const state = { ...form, subjectName, classLevel, questionType: type, forSection };
    const problem = flashFormProblem(state);
    if (problem) return notify('error', problem);
    notify('success', 'Generating questions');
    onGenerate(generateInput(state));
  };

  const addTopic = () => {
    const topic = topicEntry.trim();
    if (!topic) return;
    set({
      topics:
        editingTopic === null ? [...form.topics, topic] : form.topics.map((t, i) => (i === editingTopic ? topic : t)),
    });
    setTopicEntry('');
    setEditingTopic(null);
  };

  const englishList = (field: EnglishList, label: string) => (
    <KitField key={field} label={label}>
      <KitInput
        value={englishEntries[field]}
        placeholder="Enter topics (Separate topics using a comma and space)"
        onChange={(e) => setEnglishEntries((x) => ({ ...x, [field]: e.target.value }))}
      />
      <KitButton
        kind="ghost"
        onClick={() => {
          set({ [field]: mergeTopicText(form[field], englishEntries[field], replaceList === field) });
          setEnglishEntries((x) => ({ ...x, [field]: '' }));
          setReplaceList(null);
        }}
      >
        Add
      </KitButton>
      {form[field] && (
        <p>
          {form[field]}{' '}
          <KitButton
            kind="ghost"
            onClick={() => {
              setEnglishEntries((x) => ({ ...x, [field]: form[field] }));
              setReplaceList(field);
            }}
          >
            Edit
          </KitButton>
        </p>
      )}
    </KitField>
  );

  const title = forSection
    ? `Generate questions for ${section?.name?.trim() || 'this section'}`
    : 'AI Question Generator';
  return (
    <KitDialog className={`${kit.modal} ${styles.wide}`} label={title} onClose={() => setShowAIInput(false)}>
      <div className={styles.sectionHead}>
        <h2 className={kit.modalTitle}>{title}</h2>
        <div className={styles.menu}>
          <KitButton kind="ghost" onClick={() => setShowAIInput(false)}>
            Close
          </KitButton>
        </div>
      </div>
      <div className={styles.grid}>
        <KitField label="Select Subject">
          {subjects.length === 1 ? (
            <span>{titleCase(subjects[0].subject.name ?? '')}</span>
          ) : (
            <select
              className={kit.input}
              value={subject?.subject.id ?? ''}
              onChange={(e) => {
                subjectChangeHandler(subjects.find((s) => s.subject.id === e.target.value) ?? null);
                set({ questionType: sectionType });
              }}
            >
              <option value="" disabled>
                Choose subject
              </option>
              {subjects.map((s) => (
                <option key={s.subject.id} value={s.subject.id}>
                  {s.subject.name}
                </option>
              ))}
            </select>
          )}
        </KitField>
        <KitField label="Select Class">
          <KitSelect
            value={typeof examClass === 'number' ? String(examClass) : ''}
            placeholder="Choose class"
            options={(subject?.classes ?? []).map(
              (level) => [String(level), titleCase(classNames[level] ?? '')] as const,
            )}
            onChange={(e) => examClassChangeHandler(e.target.value === '' ? null : Number(e.target.value))}
          />
        </KitField>
        <KitField label="Select Question Type">
          {sectionType ? (
            <span>{`${titleCase(sectionType.replace(/_/g, ' '))} (this section's type)`}</span>
          ) : (
            <KitSelect
              value={form.questionType}
              placeholder="Choose question type"
              options={
                english ? ENGLISH_PAPERS : GENERAL_TYPES.map((t) => [t, titleCase(t.replace(/_/g, ' '))] as const)
              }
              onChange={(e) => {
                setForm((f) => ({
                  ...f,
                  questionType: e.target.value,
                  counts: { ...f.counts, noOfQuestions: '', noOfEssayQuestions: '', noOfMCQs: '' },
                }));
                if (english) paperChangeHandler?.(e);
              }}
            />
          )}
        </KitField>
      </div>
      <div className={styles.aiRow}>
        {(INCLUDE_BOXES[type] ?? []).map(([field, label, tip]) => (
          <span key={field}>
            <CheckBox
              id={`ai-${field}`}
              label={label}
              checked={form[field]}
              setChecked={(v: boolean) => set({ [field]: v })}
            />
            <Tip text={tip} />
          </span>
        ))}
      </div>
      <h3>No of Questions</h3>
      <div className={styles.grid}>
        {type === 'MIXED' && [
          count('noOfMCQs', 'Number of MCQs'),
          count('noOfEssayQuestions', 'Number of Essay Questions'),
        ]}
        {type === 'paper 1' && PAPER1_COUNTS.map(([field, label]) => count(field, label))}
        {type === 'paper 2' && [
          count('noOfEssayQuestions', 'Number of Essay Questions'),
          ...(form.includeSummary ? [count('summarySentenceCount', 'Summary Sentence Count')] : []),
        ]}
        {type === 'paper 3' && PAPER3_COUNTS.map(([field, label]) => count(field, label))}
        {type && type !== 'MIXED' && !type.startsWith('paper ') && count('noOfQuestions', 'Enter number')}
      </div>
      {subject && typeof examClass === 'number' && (
        <SchemeTopicPicker
          subjectId={subject.subject.id}
          classGrade={examClass}
          term={term}
          canMarkScheme={canMarkScheme}
          isChosen={(title) => isTopicChosen(form, title)}
          onToggle={(topic, objective) => {
            const next = toggleSchemeTopic({ ...form, questionType: type }, topic, objective, english);
            if ('error' in next) return notify('error', next.error);
            setForm(next);
          }}
        />
      )}
      {!english ? (
        <>
          <h3>Topics</h3>
          <div className={styles.aiRow}>
            <KitInput value={topicEntry} placeholder="Enter topic" onChange={(e) => setTopicEntry(e.target.value)} />
            <KitButton kind="ghost" onClick={addTopic}>
              Add topic
            </KitButton>
          </div>
          <ul>
            {form.topics.map((topic, i) => (
              <li key={`${topic}-${i}`}>
                {topic}{' '}
                <KitButton
                  kind="ghost"
                  onClick={() => {
                    setTopicEntry(topic);
                    setEditingTopic(i);
                  }}
                >
                  Edit
                </KitButton>
                <KitButton kind="ghost" onClick={() => set({ topics: form.topics.filter((_, k) => k !== i) })}>
                  Remove
                </KitButton>
              </li>
            ))}
          </ul>
        </>
      ) : (
        <>
          {type === 'paper 1' && [
            englishList('structureTopics', 'Structure Topics'),
            ...(form.includeLiterature ? [englishList('literatureTopics', 'Literature Topics')] : []),
            ...(form.includeSpeechWork ? [englishList('speechworkTopics', 'Speech Work Topics')] : []),
          ]}
          {type === 'paper 2' && (
            <>
              {englishList('compositionTopics', 'Composition Topics')}
              {(form.includeSummary || form.includeComprehension) && <h3>Passage Topics</h3>}
              {form.includeSummary && (
                <KitField label="Summary Passage Topic (Optional)">
                  <KitInput value={form.summaryTopic} onChange={(e) => set({ summaryTopic: e.target.value })} />
                </KitField>
              )}
              {form.includeComprehension && (
                <KitField label="Comprehension Passage Topic (Optional)">
                  <KitInput
                    value={form.comprehensionTopic}
                    onChange={(e) => set({ comprehensionTopic: e.target.value })}
                  />
                </KitField>
              )}
            </>
          )}
          {type === 'paper 3' && englishList('speechworkTopics', 'Test of Oral Topics')}
        </>
      )}
      <div className={kit.modalFoot}>
        <KitButton onClick={generate}>Generate Questions</KitButton>
      </div>
    </KitDialog>
  );
}
