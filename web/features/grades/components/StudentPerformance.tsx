import { useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { Prompt } from '@/core/ui/kit/Prompt';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GeneratePdfButton } from '@/core/ui/pdf/GeneratePdfButton';
import { resolveImageDataUri } from '@/core/ui/pdf/resolveImageDataUri';
import type { PdfDocument } from '@/core/ui/pdf/usePdfDownload';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { signedInRole, useGradeActions } from '../hooks/useGradeActions';
import {
  LOCKED_ALERT,
  gradedScriptFileName,
  gradedScriptTitle,
  historyLine,
  isLockedFor,
  isObjective,
  parsedObject,
  questionScore,
  requestPending,
  reviewedDate,
  scoreTone,
  summaryScore,
  type GradeRecord,
  type GradeStudent,
  type SetSection,
} from '../utils/gradeReview';
import { GradedScriptPdf } from './GradedScriptPdf';
import { GradeReviewModal } from './GradeReviewModal';
import styles from './StudentPerformance.module.css';

export interface PerformanceSet {
  id: string;
  sections?: SetSection[] | null;
  classNum?: number | null;
  totalPoints?: number | null;
  subject?: { name?: string | null } | null;
  exam?: { name?: string | null; session?: { year?: string | number | null } | null } | null;
}

interface PerformanceSchool {
  name?: unknown;
  branding?: { logo?: unknown } | null;
}

export interface StudentPerformanceProps {
  grade?: GradeRecord | null;
  /** The host's name for `grade`. */
  record?: GradeRecord | null;
  index?: number;
  total?: number;
  changeIndex?: (direction: 'prev' | 'next') => void;
  next?: () => void;
  previous?: () => void;
  cassId?: string | null;
  allowEdit?: boolean;
  classes?: readonly string[];
  classNames?: readonly string[];
  /** Reads the question set again after an administrator's deletion. */
  reload?: () => unknown;
  reFetchQuestion?: () => unknown;
  reloadGrades?: () => unknown;
  setGrades?: (update: (grades: GradeRecord[]) => GradeRecord[]) => void;
  question: PerformanceSet;
  school?: PerformanceSchool | null;
}

/** One student's graded script question by question, with its review, re-grade, requests, deletion and PDF. */
export function StudentPerformance(props: StudentPerformanceProps) {
  const { question, cassId, allowEdit = true, reloadGrades, setGrades } = props;
  const listed = props.grade ?? props.record ?? null;
  const classNames = props.classes ?? props.classNames ?? [];
  const reloadSet = props.reload ?? props.reFetchQuestion;
  const storeSchool = useAppSelector((state) => state.school.school) as PerformanceSchool | null;
  const school = props.school ?? storeSchool;
  const notify = useNotify();
  const [stored, setStored] = useState<GradeRecord | null>(null);
  const [readCount, setReadCount] = useState(0);
  const [reviewing, setReviewing] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [running, setRunning] = useState(false);
  const [logo, setLogo] = useState<string | null>(null);

  const gradeId = listed?.id;
  useEffect(() => {
    setStored(null);
    if (!gradeId) return;
    let current = true;
    DB.get('grade_records', gradeId)
      .then((record) => current && setStored(record as unknown as GradeRecord | null))
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [gradeId, readCount]);

  const logoAddress = school?.branding?.logo;
  useEffect(() => {
    let live = true;
    void resolveImageDataUri(logoAddress).then((uri) => live && setLogo(uri));
    return () => {
      live = false;
    };
  }, [logoAddress]);

  const grade: GradeRecord | null = useMemo(() => {
    if (!listed) return null;
    const student = parsedObject<GradeStudent>(listed.student) ?? listed.student;
    return {
      ...(stored ?? {}),
      ...listed,
      student,
      submittedAnswers: stored?.submittedAnswers ?? listed.submittedAnswers,
      aiAnswers: stored?.aiAnswers ?? listed.aiAnswers,
      modificationLock: stored?.modificationLock ?? listed.modificationLock,
      modificationRequestStatus: stored?.modificationRequestStatus ?? listed.modificationRequestStatus,
      modificationHistory: stored?.modificationHistory ?? listed.modificationHistory,
    } as GradeRecord;
  }, [listed, stored]);

  const changed = (record?: DataRecord | null) => {
    if (record && setGrades) {
      setGrades((grades) => grades.map((g) => (g.id === record.id ? ({ ...g, ...record } as GradeRecord) : g)));
    }
    setReadCount((n) => n + 1);
  };
  const actions = useGradeActions(reloadGrades);

  const document = useMemo<PdfDocument | null>(() => {
    if (!grade) return null;
    return (pdf) => (
      <GradedScriptPdf
        pdf={pdf}
        grade={grade}
        totalPoints={question.totalPoints ?? 0}
        sections={question.sections ?? []}
        schoolLogo={logo}
        schoolName={typeof school?.name === 'string' ? school.name : ''}
        reportTitle={gradedScriptTitle(question.exam?.session?.year, question.exam?.name)}
        subject={titleCase(question.subject?.name ?? '', true)}
        studentClass={classNames[question.classNum ?? -1] ?? ''}
      />
    );
  }, [classNames, grade, logo, question, school?.name]);

  if (!grade?.id) return <p className={styles.empty}>No grades found</p>;

  const role = signedInRole();
  const locked = isLockedFor(grade, role);
  const pending = requestPending(grade);
  const isAdmin = role === 'admin';

  if (reviewing) {
    return (
      <GradeReviewModal
        grade={grade}
        question={question}
        onReviewed={(record) => changed(record)}
        onClose={() => setReviewing(false)}
        reload={reloadGrades}
      />
    );
  }

  const regrade = async () => {
    if (locked) return notify('error', LOCKED_ALERT);
    setRunning(true);
    notify('loading', 'Regrading response...');
    try {
      const record = await actions.reGradeResponse(grade, { grade, questionId: question.id, cassId });
      if (record) changed(record);
    } finally {
      setRunning(false);
    }
  };

  const remove = async () => {
    setConfirming(false);
    setRunning(true);
    notify('loading', 'Deleting response...');
    try {
      const done = await actions.deleteGrade(grade, 'Deleted response successfully');
      if (done && isAdmin) await reloadSet?.();
      else if (done) changed(null);
    } finally {
      setRunning(false);
    }
  };

  const ai = new Map((grade.aiAnswers ?? []).map((a) => [a.questionId, a]));
  const submitted = new Map((grade.submittedAnswers ?? []).map((a) => [a.id, a]));
  const move = (direction: 'prev' | 'next') => {
    if (props.changeIndex) props.changeIndex(direction);
    else (direction === 'prev' ? props.previous : props.next)?.();
  };
  const index = props.index ?? 0;
  const total = props.total ?? 1;

  return (
    <section className={styles.view} aria-label="Individual Performance">
      <header className={styles.head}>
        <h2>{formatPersonName(grade.student ?? null)}</h2>
        {allowEdit && (
          <div className={styles.actions}>
            <button type="button" disabled={running || locked} onClick={() => void regrade()}>
              {grade.aiUsed ? '✦ ' : ''}Re-grade response
            </button>
            <button type="button" onClick={() => setReviewing(true)}>
              Edit grade
            </button>
            {locked && !pending && (
              <button
                type="button"
                onClick={() => void actions.requestModification(grade).then((record) => record && changed(record))}
              >
                Request permission to modify
              </button>
            )}
            {locked && pending && <span className={styles.dim}>Modification pending</span>}
            {grade.deletionStatus === 'PENDING' && !isAdmin ? (
              <span className={styles.dim}>Deletion pending</span>
            ) : (
              <button type="button" disabled={running} onClick={() => setConfirming(true)}>
                Delete response
              </button>
            )}
            <GeneratePdfButton
              document={document}
              fileName={gradedScriptFileName({
                sessionYear: question.exam?.session?.year,
                subjectName: question.subject?.name,
                examName: question.exam?.name,
                student: grade.student,
              })}
            />
          </div>
        )}
        <nav className={styles.nav}>
          <button type="button" aria-label="Previous" disabled={index <= 0} onClick={() => move('prev')}>
            ‹
          </button>
          <span>
            {index + 1}/{total}
          </span>
          <button type="button" aria-label="Next" disabled={index >= total - 1} onClick={() => move('next')}>
            ›
          </button>
        </nav>
      </header>
      <dl className={styles.summary}>
        <div>
          <dt>Score</dt>
          <dd data-testid="summary-score">{summaryScore(grade)}</dd>
        </div>
        <div>
          <dt>Percentage</dt>
          <dd>{typeof grade.percentage === 'number' ? `${grade.percentage}%` : '—'}</dd>
        </div>
        <div>
          <dt>Questions</dt>
          <dd>{grade.totalQuestions ?? '—'}</dd>
        </div>
        <div>
          <dt>Attempts</dt>
          <dd>{grade.attempts ?? 1}</dd>
        </div>
        {grade.reviewedAt && (
          <div>
            <dt>Reviewed</dt>
            <dd>{reviewedDate(grade.reviewedAt)}</dd>
          </div>
        )}
      </dl>
      {grade.teacherOverallFeedback && (
        <div className={styles.block}>
          <h3>Your feedback</h3>
          <p>{grade.teacherOverallFeedback}</p>
        </div>
      )}
      {(grade.modificationHistory ?? []).length > 0 && (
        <div className={styles.block}>
          <h3>Modification history</h3>
          <ul>
            {(grade.modificationHistory ?? []).map((entry, i) => (
              <li key={entry.id ?? i}>{historyLine(entry)}</li>
            ))}
          </ul>
        </div>
      )}
      {(question.sections ?? []).map((section, s) => (
        <div key={section.id ?? s} className={styles.section}>
          <h3>{section.name ? titleCase(section.name) : `Section ${s + 1}`}</h3>
          {section.instructions && (
            <div>
              <strong>Instructions:</strong> <RenderHTML text={section.instructions} />
            </div>
          )}
          {section.passageImage ? (
            <div>
              <strong>Passage:</strong> <img src={section.passageImage} alt="Section passage" />
            </div>
          ) : (
            section.passage && (
              <div>
                <strong>Passage:</strong> <RenderHTML text={section.passage} />
              </div>
            )
          )}
          {(section.questions ?? []).map((q, n) => {
            const answer = ai.get(q.id);
            const given = submitted.get(q.id);
            const score = questionScore(answer, given);
            const feedback = answer?.aiFeedback ?? given?.feedback;
            return (
              <article key={q.id} className={styles.question} data-testid="script-question">
                <header className={styles.questionHead}>
                  <strong>Question {n + 1}</strong>
                  <span className={styles[scoreTone(score, q.points)]}>
                    {score ?? ''}/{q.points ?? 0} Points
                  </span>
                </header>
                {q.instruction && <p className={styles.dim}>{q.instruction}</p>}
                <RenderHTML text={q.question ?? ''} />
                {isObjective(q) ? (
                  <ul className={styles.options}>
                    {(q.options ?? []).filter(Boolean).map((option, i) => {
                      const correct = option === q.answer;
                      const picked = option === given?.answer;
                      return (
                        <li
                          key={i}
                          className={[
                            correct && styles.correct,
                            picked && !correct && styles.missed,
                            picked && styles.picked,
                          ]
                            .filter(Boolean)
                            .join(' ')}
                        >
                          {correct ? '✓ ' : picked ? '✗ ' : ''}
                          {option}
                        </li>
                      );
                    })}
                  </ul>
                ) : (
                  <>
                    {q.answer && (
                      <div>
                        <strong>Correct answer</strong> <RenderHTML text={q.answer} />
                      </div>
                    )}
                    <div>
                      <strong>Answer:</strong> <RenderHTML text={given?.answer ?? ''} />
                    </div>
                  </>
                )}
                {feedback && <RenderHTML text={feedback} />}
                {q.explanation && (
                  <div>
                    <strong>Explanation</strong> <RenderHTML text={q.explanation} />
                  </div>
                )}
              </article>
            );
          })}
        </div>
      ))}
      <Prompt
        show={confirming}
        setShow={setConfirming}
        header="Confirm Delete?"
        text="This action is irreversible"
        onClick={() => void remove()}
      />
    </section>
  );
}
