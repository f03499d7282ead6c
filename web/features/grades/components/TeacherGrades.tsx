import { useEffect, useMemo, useRef } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useGradeSystem } from '../hooks/useGradeSystem';
import { useGradeActions } from '../hooks/useGradeActions';
import { gradeListView, parsedObject, type GradeRecord, type GradeSort } from '../utils/gradeReview';
import { GradeCard, type ReviewMeta } from './GradeCard';
import styles from './TeacherGrades.module.css';

export interface TeacherGradesProps {
  questionId: string;
  isAdmin?: boolean;
  /** Opens the individual view of a record. */
  onViewQuestions?: (gradeId: string) => void;
  /** The same, with the record's place in creation order, for hosts that page through that list. */
  onOpen?: (index: number, gradeId: string) => void;
  REVIEW_META?: Record<string, ReviewMeta>;
  labels?: Record<string, ReviewMeta>;
  /** Accepted for the host's header; not used here. */
  counts?: Record<string, number>;
  search?: string;
  sort?: GradeSort;
  sortType?: 'asc' | 'desc';
  filterStatus?: string;
  reviewStatus?: string;
}

const NO_META: Record<string, ReviewMeta> = {};

/** A question set's grade records as cards, filtered, searched and sorted as the host asks. */
export function TeacherGrades({
  questionId,
  isAdmin = false,
  onViewQuestions,
  onOpen,
  REVIEW_META,
  labels,
  search = '',
  sort = 'sn',
  sortType = 'asc',
  filterStatus,
  reviewStatus,
}: TeacherGradesProps) {
  const system = useGradeSystem();
  const online = useOnlineStatus();
  const engine = useOptionalSyncEngine();
  const { items, loading, error, hasMore, loadMore, reload } = useLoadFromDB<GradeRecord>({
    store: 'grade_records_with_details',
    filters: { questionId },
    pageSize: 100,
    orderBy: 'created_at ASC',
  });
  useSyncReload('grade_records', reload);
  useEffect(() => {
    if (hasMore && !loading) void loadMore();
  }, [hasMore, loading, loadMore]);

  const asked = useRef(false);
  useEffect(() => {
    if (!online || asked.current || !engine) return;
    asked.current = true;
    engine.syncOne('grade_records').catch((failure: unknown) => {
      console.warn(
        `[TeacherGrades] sync of grade_records failed: ${failure instanceof Error ? failure.message : String(failure)}`,
      );
    });
  }, [engine, online]);

  const actions = useGradeActions(reload);
  const records = useMemo(
    () =>
      items.map((g) => ({
        ...g,
        student: parsedObject(g.student),
        subject: parsedObject(g.subject),
      })) as GradeRecord[],
    [items],
  );
  const shown = useMemo(
    () => gradeListView(records, { filterStatus: filterStatus ?? reviewStatus, search, sort, sortType }),
    [filterStatus, records, reviewStatus, search, sort, sortType],
  );
  const inCreationOrder = useMemo(() => gradeListView(records, {}).map((g) => g.id), [records]);
  const meta = REVIEW_META ?? labels ?? NO_META;

  if (loading && records.length === 0) return <Spinner />;
  if (shown.length === 0)
    return (
      <p className={styles.empty}>
        <span aria-hidden="true">◎</span> {error ?? 'No grades found'}
      </p>
    );
  return (
    <div className={styles.list}>
      {shown.map((grade) => (
        <GradeCard
          key={grade.id}
          grade={grade}
          isAdmin={isAdmin}
          system={system}
          reviewMeta={meta}
          onOpen={() => {
            onViewQuestions?.(grade.id);
            onOpen?.(inCreationOrder.indexOf(grade.id), grade.id);
          }}
          onDelete={() => void actions.deleteGrade(grade, 'Grade deleted')}
          onDecideDeletion={(approve) => void actions.decideDeletion(grade, approve)}
          onDecideModification={(approve) => void actions.decideModification(grade, approve)}
        />
      ))}
      {hasMore && <p className={styles.muted}>Loading more grades…</p>}
    </div>
  );
}
