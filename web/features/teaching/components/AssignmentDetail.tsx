import { useEffect, useMemo, useState } from 'react';
import { KitButton, KitTabs } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { ExternalLink } from '@/core/ui/links/ExternalLink';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { useAssignmentDetail } from '../hooks/useAssignmentDetail';
import type { Assignment, AssignmentQuestion, RosterStudent } from '../types';
import { gradeMapOf, maxScoreOf, optionText, shortDate, stripTextColours, studentIdOf } from '../utils/assignments';
import { AssignmentEditModal } from './AssignmentEditModal';
import { AssignmentStatusBadge, SmallSpinner } from './AssignmentBadges';
import { BulkGradePanel } from './BulkGradePanel';
import { SubmissionCard } from './SubmissionCard';
import styles from './Assignments.module.css';

export interface AssignmentDetailProps {
  assignmentId: string | null;
  /** The signed-in teacher: turns on the teacher's actions and the Grades tab's editing. */
  teacher?: { id: string } | null;
  onBack?: () => void;
  assignmentObject: Assignment | null;
  students: RosterStudent[];
  /** Told of the record each time what is shown changes, so the host can follow its class and subject. */
  onShown?: (assignment: Assignment) => void;
}

type Tab = 'overview' | 'submissions' | 'grades';

/** One assignment in full, where its submissions are marked one by one or all at once. */
export function AssignmentDetail({
  assignmentId,
  teacher,
  onBack,
  assignmentObject,
  students,
  onShown,
}: AssignmentDetailProps) {
  const detail = useAssignmentDetail(assignmentId, assignmentObject);
  const { shown } = detail;
  const [tab, setTab] = useState<Tab>('overview');
  const [editing, setEditing] = useState(false);
  const gradeMap = useMemo(() => gradeMapOf(shown?.gradeEntries), [shown?.gradeEntries]);
  const shownSection = shown?.class?.id ?? shown?.classId ?? null;
  const shownSubject = shown?.subject?.id ?? shown?.subjectId ?? null;
  useEffect(() => {
    if (shown && shownSection) onShown?.(shown);
    // Only a change of class or subject matters to the host.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [shownSection, shownSubject]);

  if (!shown) {
    if (detail.loading) return <Spinner message="Loading assignment…" />;
    return (
      <div className={styles.empty}>
        <p>Assignment not found.</p>
        <KitButton kind="ghost" onClick={onBack}>
          ← Back
        </KitButton>
      </div>
    );
  }

  const max = maxScoreOf(shown);
  const submissionCount = shown.submissionCount ?? 0;
  const average = shown.averageScore;
  const questions = shown.questions ?? [];
  const busy = detail.action !== null;

  return (
    <section aria-label="Assignment">
      <header className={styles.header}>
        <div>
          <h1 className={styles.title}>{shown.title}</h1>
          <div className={styles.meta}>
            <AssignmentStatusBadge status={shown.status} />
            {shown.subject?.name && <span>📚 {shown.subject.name}</span>}
            <span>🗓 Due {shortDate(shown.dueDate)}</span>
            {shown.assignmentType && <span>{shown.assignmentType}</span>}
          </div>
        </div>
        <div className={styles.actions}>
          {teacher ? (
            <TeacherActions detail={detail} shown={shown} busy={busy} editing={editing} setEditing={setEditing} />
          ) : (
            <>
              <KitButton kind="ghost" onClick={() => void detail.refresh()} disabled={detail.loading}>
                {detail.loading && <SmallSpinner />}
                {detail.loading ? 'Refreshing...' : 'Refresh'}
              </KitButton>
              <KitButton kind="ghost" onClick={onBack}>
                ← Back
              </KitButton>
            </>
          )}
        </div>
      </header>

      <div className={styles.strip}>
        <Figure label="Submissions" value={submissionCount} />
        <Figure label="Graded" value={shown.gradedCount ?? 0} tone={styles.ok} />
        <Figure
          label="Avg Score"
          value={average === null || average === undefined ? '—' : `${Math.round(average)}%`}
          tone={styles.blue}
        />
        <Figure label="Total Points" value={max} />
      </div>

      <KitTabs<Tab>
        tabs={[
          ['overview', 'Overview'],
          [
            'submissions',
            submissionCount > 0 ? (
              <>
                Submissions <span className={styles.chip}>{submissionCount}</span>
              </>
            ) : (
              'Submissions'
            ),
          ],
          ['grades', 'Grades'],
        ]}
        value={tab}
        onChange={setTab}
      />

      {tab === 'overview' && <Overview assignment={shown} questions={questions} />}
      {tab === 'submissions' &&
        ((shown.submissions ?? []).length === 0 ? (
          <div className={styles.empty}>
            <p aria-hidden="true">📭</p>
            <p>No submissions yet.</p>
          </div>
        ) : (
          (shown.submissions ?? []).map((submission) => {
            const studentId = studentIdOf(submission);
            const student = students.find((s) => s.id === studentId) ?? submission.student;
            return (
              <SubmissionCard
                key={submission.id}
                submission={submission}
                student={student}
                questions={questions}
                maxScore={max}
                gradeEntry={studentId ? gradeMap.get(studentId) : undefined}
                assignmentId={shown.id}
                onGrade={(entry) => void detail.grade(entry)}
                onComment={(id, body) => void detail.comment(id, body)}
                onTeacherComment={(id, text) => void detail.teacherComment(id, text)}
                gradingSaving={detail.gradingFor !== null && detail.gradingFor === (student?.id ?? studentId)}
                commentSaving={detail.commentingOn === submission.id}
              />
            );
          })
        ))}
      {tab === 'grades' && (
        <BulkGradePanel
          students={students}
          gradeMap={gradeMap}
          maxScore={max}
          saving={detail.gradingFor === 'bulk'}
          onBulkSave={(entries) => void detail.bulkSave(entries)}
          allowEdit={Boolean(teacher)}
        />
      )}
      {editing && (
        <AssignmentEditModal
          assignment={shown}
          saving={detail.updating}
          onCancel={() => setEditing(false)}
          onSave={(input) =>
            void detail.update(input).then((kept) => {
              if (kept) setEditing(false);
            })
          }
        />
      )}
    </section>
  );
}

function Figure({ label, value, tone }: { label: string; value: string | number; tone?: string }) {
  return (
    <div className={styles.figure} role="group" aria-label={label}>
      <strong className={tone}>{value}</strong>
      <span className={styles.figureLabel}>{label}</span>
    </div>
  );
}

function TeacherActions({
  detail,
  shown,
  busy,
  editing,
  setEditing,
}: {
  detail: ReturnType<typeof useAssignmentDetail>;
  shown: Assignment;
  busy: boolean;
  editing: boolean;
  setEditing: (open: boolean) => void;
}) {
  const graded = shown.isGraded === true || shown.isGraded === 1;
  return (
    <>
      {(shown.status === 'DRAFT' || shown.status === 'CLOSED') && (
        <KitButton onClick={() => void detail.publish()} disabled={busy}>
          {detail.action === 'publish'
            ? shown.status === 'CLOSED'
              ? 'Reopening…'
              : 'Publishing…'
            : shown.status === 'CLOSED'
              ? 'Reopen'
              : 'Publish'}
        </KitButton>
      )}
      {shown.status === 'PUBLISHED' && (
        <KitButton kind="ghost" onClick={() => void detail.close()} disabled={busy}>
          {detail.action === 'close' ? 'Closing…' : 'Close'}
        </KitButton>
      )}
      {!graded && (shown.gradedCount ?? 0) > 0 && (
        <KitButton kind="ghost" onClick={() => void detail.markGraded()} disabled={busy}>
          {detail.action === 'grade' ? '…' : 'Mark graded'}
        </KitButton>
      )}
      <KitButton kind="ghost" onClick={() => setEditing(!editing)}>
        {editing ? 'Cancel edit' : '✎ Edit'}
      </KitButton>
    </>
  );
}

function Overview({ assignment, questions }: { assignment: Assignment; questions: AssignmentQuestion[] }) {
  const instructions = assignment.instructions ?? [];
  const resources = assignment.resources ?? [];
  return (
    <div>
      {assignment.description && (
        <section className={styles.section}>
          <h3>Description</h3>
          <p>{assignment.description}</p>
        </section>
      )}
      {instructions.length > 0 && (
        <section className={styles.section}>
          <h3>Instructions</h3>
          <ol>
            {instructions.map((step, i) => (
              <li key={i}>{step}</li>
            ))}
          </ol>
        </section>
      )}
      {resources.length > 0 && (
        <section className={styles.section}>
          <h3>Resources</h3>
          <div className={styles.chips}>
            {resources.map((resource, i) => (
              <ExternalLink key={`${resource.url}-${i}`} url={resource.url} className={styles.chip} textOtherwise>
                📎 {resource.name || resource.url}
              </ExternalLink>
            ))}
          </div>
        </section>
      )}
      {questions.length > 0 && (
        <section className={styles.section}>
          <h3>Questions ({questions.length})</h3>
          {questions.map((question, i) => (
            <div key={question.id} className={styles.question} role="group" aria-label={`Question ${i + 1}`}>
              <div className={styles.questionHead}>
                <strong>{i + 1}.</strong>
                <div className={styles.spacer}>
                  <RenderHTML text={stripTextColours(question.question)} />
                </div>
                <span className={styles.muted}>{question.points ?? 1}pt</span>
              </div>
              {(question.options ?? []).length > 0 && (
                <ul className={styles.options}>
                  {(question.options ?? []).map((option, o) => {
                    const text = optionText(option);
                    const image = typeof option === 'string' ? null : option?.image;
                    const correct = Boolean(text) && text === question.answer;
                    return (
                      <li
                        key={o}
                        className={correct ? styles.correctOption : undefined}
                        aria-label={correct ? 'Correct option' : undefined}
                      >
                        <span>{String.fromCharCode(65 + o)}.</span>
                        {image && <img className={styles.optionImage} src={image} alt="" />}
                        <RenderHTML text={stripTextColours(text)} />
                        {correct && <span aria-hidden="true"> ✓</span>}
                      </li>
                    );
                  })}
                </ul>
              )}
            </div>
          ))}
        </section>
      )}
    </div>
  );
}
