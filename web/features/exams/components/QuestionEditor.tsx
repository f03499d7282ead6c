import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { adminLinks, teacherLinks } from '@/core/app/routes/roleLinks';
import { readAuthSession } from '@/core/app/session/authSession';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { ERROR_CODES, errorText, hasErrorCode } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useNotify } from '@/core/ui/kit/useNotify';
import { scrollIntoViewStart } from '@/core/ui/kit/scrollIntoViewStart';
import { useEducationSystemLevels } from '@/features/structure';
import { CREATE_QUESTION, MODIFY_QUESTION, type SavedQuestionSet } from '../api/questionEditorOperations';
import { useGenerateQuestions } from '../hooks/useGenerateQuestions';
import { useSubjectEntries, type EditorRole } from '../hooks/useSubjectEntries';
import type { GenerateQuestionInput } from '../utils/flashQuestions';
import {
  emptyDetails,
  newQuestion,
  newSection,
  questionSetInput,
  saveProblem,
  type EditorDetails,
  type EditorExam,
  type SubjectEntry,
} from '../utils/questionEditor';
import { draftKey, readDraftSections, writeDraft } from '../utils/questionDraft';
import { questionSetTotals, type QuestionItem, type QuestionSection } from '../utils/questionSet';
import { EditSection } from './EditSection';
import { FlashQuestionsForm } from './FlashQuestionsForm';
import { QuestionDetails, type DetailsDialogStep } from './QuestionDetails';
import { QuestionForm } from './QuestionForm';
import { Section, usePlaceQuestion } from './Section';
import styles from './QuestionEditor.module.css';

export type { EditorRole };

export const CONNECTION_TEXT = 'Could not connect to database. Check your internet connection and try again';

interface SetRow {
  id: string;
  examId?: string | null;
  examTypeId?: string | null;
  subjectId?: string | null;
  classNum?: number | null;
  paper?: string | null;
  instructions?: string | null;
  status?: string | null;
  sections?: QuestionSection[] | null;
  exam?: { id?: string; name?: string | null } | null;
  subject?: { id?: string; name?: string | null } | null;
}
interface ExamRow extends EditorExam {
  termId?: string | null;
}

/** The question-set editor of the four route screens. */
export function QuestionEditor({ role, editId }: { role: EditorRole; editId?: string }) {
  const isEdit = Boolean(editId);
  const client = useApolloClient();
  const notify = useNotify();
  const navigate = useNavigate();
  const schoolId = useSchoolIdForRole(role) ?? null;
  const teacherRecord = useAppSelector((state) => state.teacher.teacher as { id?: string });
  const teacherId = role === 'teacher' ? (teacherRecord.id ?? null) : null;
  const userId = readAuthSession()?.id ?? null;
  const { classNames } = useEducationSystemLevels();
  const subjects = useSubjectEntries(role, classNames.length);
  const exams = useLoadFromDB<ExamRow>({ store: 'exams_with_types', pageSize: 500 });
  const sessions = useLoadFromDB<{ id: string; year?: number | null }>({ store: 'sessions', pageSize: 100 });
  useSyncReload('exams', exams.reload);
  useSyncReload('exam_types', exams.reload);
  const stored = useLoadFromDB<SetRow>({ store: 'questions_with_details', id: editId, enabled: isEdit });

  const [sections, setSections] = useState<QuestionSection[]>(() =>
    isEdit ? [] : (readDraftSections(localStorage, userId) ?? [newSection(true)]),
  );
  const [details, setDetailsState] = useState<EditorDetails>(() => emptyDetails());
  const setDetails = useCallback((patch: Partial<EditorDetails>) => setDetailsState((d) => ({ ...d, ...patch })), []);
  const [step, setStep] = useState<DetailsDialogStep>(isEdit ? 'closed' : 'first');
  const [saving, setSaving] = useState(false);
  const [newQ, setNewQ] = useState<QuestionItem | null>(null);
  const [sectionDialog, setSectionDialog] = useState<QuestionSection | null>(null);
  const [ai, setAi] = useState<{ section: QuestionSection | null; input: GenerateQuestionInput | null } | null>(null);
  const [lastInput, setLastInput] = useState<GenerateQuestionInput | null>(null);
  const [aiSubject, setAiSubject] = useState<SubjectEntry | null>(null);
  const [aiClass, setAiClass] = useState<number | null>(null);
  const { generate, generating } = useGenerateQuestions(sections, setSections);
  const place = usePlaceQuestion(setSections);

  // A new set's teacher with one subject starts with it chosen, in the details and in the AI form.
  const onlySubject = subjects.length === 1 ? subjects[0] : null;
  useEffect(() => {
    if (isEdit || !onlySubject) return;
    setAiSubject((s) => s ?? onlySubject);
    if (role === 'teacher') setDetailsState((d) => (d.subject ? d : { ...d, subject: onlySubject }));
  }, [isEdit, onlySubject, role]);

  // An edit screen takes the stored set each time it is read; the details once, when the exam is known.
  const set = stored.items[0];
  const detailsTaken = useRef(false);
  useEffect(() => {
    if (!set) return;
    setSections(Array.isArray(set.sections) && set.sections.length ? set.sections : [newSection()]);
    const exam = exams.items.find((e) => e.id === (set.examId ?? set.exam?.id)) ?? null;
    const subject = subjects.find((s) => s.subject.id === (set.subjectId ?? set.subject?.id)) ?? null;
    if (detailsTaken.current || (set.examId && !exam?.name)) return;
    detailsTaken.current = true;
    setDetailsState({
      exam,
      type: exam?.types?.find((t) => t.id === set.examTypeId) ?? null,
      paper: set.paper ?? 'general paper',
      subject,
      examClass: typeof set.classNum === 'number' ? set.classNum : null,
      instructions: set.instructions ?? '',
      status: set.status ?? 'DRAFT',
    });
    setAiSubject(subject);
    setAiClass(typeof set.classNum === 'number' ? set.classNum : null);
  }, [set, exams.items, subjects]);

  // Every change of a new set's sections is kept in this user's draft.
  useEffect(() => {
    if (!isEdit) writeDraft(localStorage, userId, sections, details.instructions);
  }, [isEdit, userId, sections, details.instructions]);

  const totals = questionSetTotals(sections);
  const lastQuestion = useRef<HTMLElement | null>(null);
  useEffect(() => {
    if (!isEdit) scrollIntoViewStart(lastQuestion.current);
  }, [isEdit, totals.totalQuestions]);

  const rolePage = (id: string) => (role === 'admin' ? adminLinks.question(id) : teacherLinks.question(id));

  const storeAnswer = async (answer: SavedQuestionSet) => {
    const { grades: _grades, ...record } = answer as SavedQuestionSet & { grades?: unknown };
    await DB.put('questions', { ...record, school: schoolId ? { id: schoolId } : undefined }, false).catch((error) =>
      console.warn('[QuestionEditor] could not keep the saved set:', error),
    );
  };

  const save = async () => {
    const problem = saveProblem(details, { skipForDraft: !isEdit });
    if (problem) return notify('error', problem);
    const input = questionSetInput(details, sections, { id: editId, school: schoolId, teacher: teacherId });
    setSaving(true);
    notify('loading', isEdit ? 'Modifying exam question...' : 'Creating question...');
    try {
      if (isEdit) {
        const { data, errors } = await client.mutate({
          mutation: MODIFY_QUESTION,
          variables: { input: { ...input, id: editId! } },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        });
        if (errors?.length) return notify('error', errors[0].message);
        if (!data?.modifyQuestion) return notify('error', 'An error occurred while modifying the question.');
        await storeAnswer(data.modifyQuestion);
        stored.reload();
        setStep('closed');
        notify('success', 'Modified question successfully');
      } else {
        const { data, errors } = await client.mutate({
          mutation: CREATE_QUESTION,
          variables: { input },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        });
        if (errors?.length) return notify('error', errors[0].message);
        if (!data?.createQuestion) return notify('error', 'An error occurred while creating the question.');
        await storeAnswer(data.createQuestion);
        if (userId) localStorage.removeItem(draftKey(userId));
        notify('success', 'Submitted questions successfully');
        navigate(rolePage(data.createQuestion.id));
      }
    } catch (error) {
      // A request that never reached the server says so in words the author can act on.
      const offline = hasErrorCode(error, ERROR_CODES.offline);
      notify('error', offline ? CONNECTION_TEXT : errorText(error, CONNECTION_TEXT) || CONNECTION_TEXT);
    } finally {
      setSaving(false);
    }
  };

  const onGenerate = async (input: GenerateQuestionInput) => {
    const section = ai?.section ?? null;
    setLastInput(input);
    setAi(null);
    const ok = await generate(input, section?.id);
    if (ok) setLastInput(null);
    else setAi({ section, input });
  };

  const examTerm = isEdit ? (exams.items.find((e) => e.id === details.exam?.id)?.termId ?? null) : null;
  const lastSection = sections[sections.length - 1];

  return (
    <div className={styles.page}>
      <QuestionDetails
        exams={exams.items}
        sessions={sessions.items}
        subjects={subjects}
        classNames={classNames}
        details={details}
        setDetails={setDetails}
        totals={{ sections: sections.length, questions: totals.totalQuestions, points: totals.totalPoints }}
        isEdit={isEdit}
        saving={saving || (!isEdit && generating)}
        step={step}
        setStep={setStep}
        onLeave={() => navigate(-1)}
        onSave={() => void save()}
        onAutoGenerate={() => setAi({ section: null, input: lastInput })}
        onAddQuestion={() => lastSection && setNewQ(newQuestion(lastSection))}
        onAddSection={() => setSectionDialog(newSection())}
      />
      {sections.map((section, i) => (
        <Section
          key={section.id}
          ref={i === sections.length - 1 ? lastQuestion : undefined}
          position={i + 1}
          section={section}
          sections={sections}
          setSections={setSections}
          onGenerate={(s) => setAi({ section: s, input: null })}
        />
      ))}
      {newQ && (
        <QuestionForm
          questionObj={newQ}
          no={totals.totalQuestions + 1}
          sections={sections}
          passValueHandler={(_, question) => place(question, sections)}
          setShowQuestionInput={(open) => !open && setNewQ(null)}
        />
      )}
      {sectionDialog && (
        <EditSection
          section={sectionDialog}
          position={sections.length + 1}
          isNew
          onClose={() => setSectionDialog(null)}
          onSave={(saved) => {
            setSections((all) => [...all, saved]);
            setSectionDialog(null);
          }}
        />
      )}
      {ai && (
        <FlashQuestionsForm
          setShowAIInput={(open) => !open && setAi(null)}
          subjects={subjects}
          subject={aiSubject}
          subjectChangeHandler={setAiSubject}
          examClass={aiClass}
          examClassChangeHandler={setAiClass}
          classNames={classNames}
          paper={details.paper}
          paperChangeHandler={isEdit ? () => undefined : (event) => setDetails({ paper: event.target.value })}
          term={examTerm}
          canMarkScheme={role === 'teacher'}
          section={ai.section}
          aiObj={ai.input}
          onGenerate={(input) => void onGenerate(input)}
        />
      )}
    </div>
  );
}

/** The route's set id: the fifth part of the path (/role/questions/edit/:id). */
function useEditId(): string {
  const { pathname } = useLocation();
  return decodeURIComponent(pathname.split('/')[4] ?? '');
}

/**
 * Each arrival at the new-set route starts its own editor: a navigation can come back here before
 * the screen it left for has drawn (a lazily loaded one), and the editor of the set just submitted
 * would otherwise carry on under the new-set address.
 */
function useArrivalKey(): string {
  return useLocation().key;
}

export function NewQuestion() {
  return <QuestionEditor key={useArrivalKey()} role="admin" />;
}

export function EditQuestion() {
  const id = useEditId();
  return <QuestionEditor key={id} role="admin" editId={id} />;
}

export function TeacherNewQuestion() {
  return <QuestionEditor key={useArrivalKey()} role="teacher" />;
}

export function TeacherEditQuestion() {
  const id = useEditId();
  return <QuestionEditor key={id} role="teacher" editId={id} />;
}
