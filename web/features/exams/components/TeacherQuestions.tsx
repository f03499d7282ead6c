import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { QUESTION_DELETE } from '../api/questionBankOperations';
import { countOf, QUESTION_STATUS_LABELS, teacherStatusBadge, type QuestionSetRow } from '../utils/questionSet';
import { GenericHeader } from './GenericHeader';
import styles from './QuestionBank.module.css';

const PAGE_SIZE = 50;
const DATE = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric' });

interface ClassRow {
  id: string;
  name?: string;
  classNum?: number | null;
}

const dateText = (value: string | undefined) => {
  const date = value ? new Date(value) : null;
  return date && !Number.isNaN(date.getTime()) ? DATE.format(date) : '';
};

/** The line of facts under a card's subject. */
export function questionCardFacts(set: QuestionSetRow): string {
  const sections = set.sections ?? [];
  const questions = set.totalQuestions ?? sections.reduce((n, s) => n + (s.questions?.length ?? 0), 0);
  const facts = [
    countOf(sections.length, 'section'),
    `${questions} Q`,
    `${set.totalPoints ?? '?'} pts`,
    ...(Array.isArray(set.grades) ? [countOf(set.grades.length, 'grade')] : []),
    ...(set.exam?.name ? [set.exam.name] : []),
    ...(set.examType?.type ? [titleCase(set.examType.type)] : []),
    `${set.noOfGrades ?? 0} Response${set.noOfGrades === 1 ? '' : 's'}`,
  ];
  return facts.join(' · ');
}

/** The signed-in teacher's own question sets, as cards. */
export function TeacherQuestions() {
  const navigate = useNavigate();
  const client = useApolloClient();
  const online = useOnlineStatus();
  const engine = useSyncEngine();
  const notify = useNotify();
  const teacherId = useAppSelector((state) => String((state.teacher.teacher as { id?: unknown }).id ?? ''));
  const { classNames } = useEducationSystemLevels();
  const classes = useLoadFromDB<ClassRow>({ store: 'classes', filters: { status: 'ACTIVE' }, pageSize: 100 });
  const list = useLoadFromDB<QuestionSetRow>({
    store: 'questions_with_details',
    pageSize: PAGE_SIZE,
    orderBy: 'created_at DESC',
    enabled: !!teacherId,
  });
  const [error, setError] = useState<string | null>(null);
  const [refreshing, setRefreshing] = useState(false);
  const { reload } = list;

  const className = (set: QuestionSetRow) => {
    const level = set.classNum ?? set.class;
    const record = classes.items.find((c) => c.classNum !== null && c.classNum !== undefined && c.classNum === level);
    if (record?.name) return record.name;
    return level === null || level === undefined ? '' : classLevelName(level, classNames);
  };

  const sync = useCallback(async () => {
    await engine.syncOne('questions');
    await reload();
  }, [engine, reload]);

  const syncedFor = useRef('');
  useEffect(() => {
    if (!teacherId || !online || syncedFor.current === teacherId) return;
    syncedFor.current = teacherId;
    sync().catch((failure: unknown) => {
      console.warn('[TeacherQuestions]', failure);
      setError(errorText(failure, 'Failed to load questions'));
    });
  }, [online, sync, teacherId]);

  const refresh = async () => {
    setRefreshing(true);
    try {
      await sync();
      setError(null);
    } catch (failure) {
      const message = errorText(failure, 'Failed to refresh questions');
      setError(message);
      notify('error', message);
    } finally {
      setRefreshing(false);
    }
  };

  // The next page loads once the marker after the last card comes into view.
  const sentinel = useRef<HTMLDivElement | null>(null);
  const { hasMore, loading, loadMore } = list;
  useEffect(() => {
    const element = sentinel.current;
    if (!element || !hasMore) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting) && !loading) void loadMore();
      },
      { threshold: 0.1 },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [hasMore, loading, loadMore]);

  const counts = useMemo(() => {
    const out: Record<string, number> = {};
    for (const set of list.items) out[String(set.status)] = (out[String(set.status)] ?? 0) + 1;
    return out;
  }, [list.items]);

  const remove = async (event: MouseEvent, set: QuestionSetRow) => {
    event.stopPropagation();
    const grades = Array.isArray(set.grades) ? set.grades.length : 0;
    const text =
      grades > 0
        ? `This question has ${countOf(grades, 'grade record')} that will also be deleted. This cannot be reversed.`
        : 'This question set will be permanently deleted. This cannot be reversed.';
    if (!(await confirmDialog(`Delete Question? ${text}`, { confirmLabel: 'Ok' }))) return;
    let failure: { error: unknown; errors: readonly { message?: string }[] } | null = null;
    try {
      const answer = await client.mutate({ mutation: QUESTION_DELETE, variables: { id: set.id }, errorPolicy: 'all' });
      if (answer.errors?.length) failure = { error: null, errors: answer.errors };
    } catch (thrown) {
      failure = { error: thrown, errors: [] };
    }
    if (failure && !isNotFoundFailure(failure)) {
      notify('error', errorText(failure.error ?? failure.errors[0], 'Delete failed'));
      return;
    }
    await DB.remove('questions', set.id).catch((e: unknown) => console.warn('[TeacherQuestions] local remove:', e));
    notify('success', 'Question deleted');
    await reload();
  };

  return (
    <div className={styles.page}>
      <GenericHeader
        title="My Questions"
        LABEL_META={QUESTION_STATUS_LABELS}
        counts={counts}
        simpleHeader
        topbarBtns={[{ text: 'Refresh', onClick: () => void refresh(), disabled: refreshing }]}
      />
      {list.items.length === 0 ? (
        list.loading || refreshing ? (
          <p className={styles.empty}>
            <span className={styles.smallSpinner} aria-label="Loading" />
          </p>
        ) : (
          <p className={styles.empty}>
            <span aria-hidden="true">✎</span> {error ?? 'No questions found'}
          </p>
        )
      ) : (
        <div className={styles.cards}>
          {list.items.map((set) => {
            const badge = teacherStatusBadge(set.status);
            const klass = className(set);
            const last = set.comments?.[set.comments.length - 1];
            return (
              <article
                key={set.id}
                data-testid="question-card"
                className={`${styles.card} ${styles[`card-${String(set.status)}`] ?? ''}`}
                onClick={() => navigate(teacherLinks.question(set.id))}
              >
                <div className={styles.cardTop}>
                  <span className={`${styles.badge} ${styles[badge.cls] ?? ''}`}>{badge.label}</span>
                  <span>{set.paper}</span>
                </div>
                <strong>
                  {set.subject?.name ? titleCase(set.subject.name, true) : 'Unknown Subject'}
                  {klass ? ` · ${titleCase(klass, true)}` : ''}
                </strong>
                <span className={styles.facts}>{questionCardFacts(set)}</span>
                {set.status === 'DISAPPROVED' && last && (
                  <span className={styles.warning}>
                    ⚠ {last.comment || 'DISAPPROVED'} · {dateText(last.date)}
                  </span>
                )}
                <div className={styles.cardActions}>
                  {set.status !== 'APPROVED' && (
                    <button
                      type="button"
                      className={styles.button}
                      onClick={(event) => {
                        event.stopPropagation();
                        navigate(teacherLinks.editQuestion(set.id));
                      }}
                    >
                      ✎ Edit
                    </button>
                  )}
                  <button
                    type="button"
                    className={`${styles.button} ${styles.danger}`}
                    onClick={(e) => void remove(e, set)}
                  >
                    Delete
                  </button>
                </div>
              </article>
            );
          })}
        </div>
      )}
      {list.hasMore && <div ref={sentinel} className={styles.sentinel} />}
    </div>
  );
}
