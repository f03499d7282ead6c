import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useParams } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitPage } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useEducationSystemLevels } from '@/features/structure';
import { REVIEW_QUESTION } from '../api/questionReviewOperations';
import { useAssessmentOverride } from '../hooks/useAssessmentOverride';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import { QUESTION_STATUS_LABELS, countOf, type QuestionSetRow } from '../utils/questionSet';
import { DraftsInProgress } from './DraftsInProgress';
import { PaperCheckReport } from './PaperCheckReport';
import { QuestionSetReviewCard } from './QuestionSetReviewCard';
import { QuestionSetReviewDialog, type ReviewSubmission } from './QuestionSetReviewDialog';
import styles from './QuestionReview.module.css';

const FILTERS = ['', 'PENDING', 'APPROVED', 'DISAPPROVED'] as const;
type Filter = (typeof FILTERS)[number];
const COUNTED = ['PENDING', 'APPROVED', 'DISAPPROVED'] as const;
const filterLabel = (filter: Filter) => (filter ? QUESTION_STATUS_LABELS[filter].label : 'All');

/** The question sets submitted for one exam type, reviewed one at a time. */
export function ExamTypeQuestionsReview() {
  const { examId = '', typeId = '' } = useParams();
  const client = useApolloClient();
  const engine = useSyncEngine();
  const notify = useNotify();
  const online = useOnlineStatus();
  const { classNames } = useEducationSystemLevels();
  const { withOverride, dialog: overrideDialog } = useAssessmentOverride();
  const [filter, setFilter] = useState<Filter>('');
  const [reviewing, setReviewing] = useState<QuestionSetRow | null>(null);
  const [sending, setSending] = useState(false);
  const [checking, setChecking] = useState<string | null>(null);

  const type = useLoadFromDB<{ id: string; type?: string | null }>({
    store: 'exam_types_with_questions',
    id: typeId,
    enabled: !!typeId,
  });
  const exam = useLoadFromDB<{ id: string; name?: string | null }>({ store: 'exams', id: examId, enabled: !!examId });
  const sets = useLoadFromDB<QuestionSetRow>({
    store: 'questions_with_details',
    filters: { examTypeId: typeId },
    pageSize: 100,
    orderBy: 'created_at DESC',
  });
  const { reload, loading } = sets;
  const sentinel = useLoadMoreSentinel(sets.hasMore, sets.loadMore);

  const synced = useRef<string | null>(null);
  useEffect(() => {
    if (!online || loading || synced.current === typeId) return;
    synced.current = typeId;
    engine
      .syncOne('questions')
      .then(() => reload())
      .catch((failure: unknown) => {
        console.warn('[ExamQuestions]', failure);
        notify('error', errorText(failure, 'Failed to fetch questions'));
      });
  }, [engine, loading, notify, online, reload, typeId]);

  const counts = useMemo(
    () => Object.fromEntries(COUNTED.map((s) => [s, sets.items.filter((q) => q.status === s).length])),
    [sets.items],
  );
  const shown = useMemo(() => sets.items.filter((q) => !filter || q.status === filter), [sets.items, filter]);

  const review = useCallback(
    async ({ questionId, status, comment }: ReviewSubmission) => {
      setSending(true);
      try {
        // The answer comes back with its errors rather than thrown, so a refusal for the paper
        // checks reaches the override, which asks for a reason and sends the review again.
        const answer = await withOverride((overrideReason) =>
          client.mutate({
            mutation: REVIEW_QUESTION,
            variables: {
              input: {
                id: questionId,
                status,
                ...(comment ? { comment } : {}),
                ...(overrideReason ? { overrideReason } : {}),
              },
            },
            errorPolicy: 'all',
          }),
        );
        if (answer.errors?.length) throw answer.errors[0];
        const result = answer.data?.reviewQuestion ?? null;
        if (!result) throw new Error('Review failed');
        await DB.put('questions', result as unknown as DataRecord, false);
        await reload();
        notify('success', `Question ${QUESTION_STATUS_LABELS[status].label}`);
        setReviewing(null);
      } catch (failure) {
        notify('error', errorText(failure, 'Review failed'));
      } finally {
        setSending(false);
      }
    },
    [client, notify, reload, withOverride],
  );

  const typeName = type.items[0]?.type;
  const examName = exam.items[0]?.name;
  const title = typeName ? `${typeName}${examName ? ` - ${examName}` : ''}` : 'Questions';

  return (
    <KitPage
      title={title}
      hint={
        <>
          Review and approve questions submitted for this assessment type
          {!online && <span className={styles.warning}> ● Offline</span>}
        </>
      }
    >
      <div className={styles.row} aria-label="Review counts">
        {COUNTED.map((s) => (
          <span key={s} className={styles.chip}>
            {QUESTION_STATUS_LABELS[s].label}: {counts[s]}
          </span>
        ))}
      </div>
      <DraftsInProgress examTypeId={typeId} />
      <div className={styles.pills} role="group" aria-label="Filter by status">
        {FILTERS.map((f) => (
          <button
            key={f || 'all'}
            type="button"
            aria-pressed={filter === f}
            className={`${styles.pill} ${filter === f ? styles.pillActive : ''}`}
            onClick={() => setFilter(f)}
          >
            {filterLabel(f)}
          </button>
        ))}
        <span className={styles.muted}>{countOf(shown.length, 'question set')}</span>
      </div>
      {loading && sets.items.length === 0 ? (
        <Spinner />
      ) : shown.length === 0 ? (
        <p className={styles.empty}>
          <span aria-hidden="true">✎</span> No questions found
        </p>
      ) : (
        <div className={styles.list}>
          {shown.map((set) => (
            <QuestionSetReviewCard key={set.id} question={set} classNames={classNames} onReview={setReviewing} />
          ))}
        </div>
      )}
      <div ref={sentinel}>{sets.hasMore && loading && <Spinner />}</div>
      {reviewing && (
        <QuestionSetReviewDialog
          question={reviewing}
          classNames={classNames}
          isSubmitting={sending}
          onClose={() => setReviewing(null)}
          onSubmit={(submission) => void review(submission)}
          onCheck={online ? () => setChecking(reviewing.id) : undefined}
        />
      )}
      {checking && <PaperCheckReport paperId={checking} onClose={() => setChecking(null)} />}
      {overrideDialog}
    </KitPage>
  );
}
