import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { RegisteredScreen } from '@/core/app/routes/RegisteredScreen';
import { readAuthSession } from '@/core/app/session/authSession';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { makePdf } from '@/core/ui/documents/pdfMaker';
import { Prompt } from '@/core/ui/kit/Prompt';
import { useNotify } from '@/core/ui/kit/useNotify';
import { enqueueDownload } from '@/features/downloads';
import { QUESTION_DELETE } from '../api/questionBankOperations';
import { useAlert } from '../hooks/useAlert';
import { useOpenedRecord } from '../hooks/useOpenedRecord';
import { isGoneOnServer } from '../utils/examRecords';
import {
  computeQuestionStats,
  deleteSetText,
  scoreSheetDocument,
  scoreSheetFileName,
  type ScoreSheetSet,
  type SetGradeRecord,
} from '../utils/questionReview';
import type { QuestionSetRow } from '../utils/questionSet';
import { GenericHeader, type HeaderLabel } from './GenericHeader';
import { setClassName } from './QuestionSetReviewCard';
import { QuestionStats } from './QuestionStats';
import { Section } from './Section';

export type ViewedSet = QuestionSetRow & ScoreSheetSet & { exam?: ScoreSheetSet['exam'] & { id?: string } };

export interface ViewQuestionProps {
  question: ViewedSet;
  classNames: readonly string[];
  reFetchQuestion?: () => Promise<unknown>;
}

const PAGE = 100;
const TABS = [
  { key: 'question', label: 'Question' },
  { key: 'grades', label: 'Grades' },
  { key: 'performance', label: 'Individual Performance' },
  { key: 'analytics', label: 'Analytics' },
];
const LABELS: Record<string, HeaderLabel> = {
  total: { label: 'Submissions', color: 'white', exclude: true },
  PENDING: { label: 'Needs Review', color: 'red' },
  APPROVED: { label: 'Approved', color: 'green' },
  EDITED: { label: 'Edited', color: 'blue' },
};

type Row = SetGradeRecord & { aiAnswers?: unknown };

/** A set that students have answered: its questions, grade records, one script at a time, and statistics. */
export function ViewQuestion({ question, classNames, reFetchQuestion }: ViewQuestionProps) {
  const navigate = useNavigate();
  const client = useApolloClient();
  const engine = useSyncEngine();
  const online = useOnlineStatus();
  const notify = useNotify();
  const alert = useAlert();
  const [tab, setTab] = useState('question');
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState('');
  const [confirming, setConfirming] = useState(false);
  const [records, setRecords] = useState<Row[]>([]);

  const rows = useLoadFromDB<Row>({
    store: 'grade_records_with_details',
    filters: { questionId: question.id },
    pageSize: PAGE,
    orderBy: 'created_at ASC',
  });
  const { reload, hasMore, loading, loadMore } = rows;
  useSyncReload('grade_records', reload);
  // Every page is read: the statistics and the score sheet cover all records.
  useEffect(() => {
    if (hasMore && !loading) void loadMore();
  }, [hasMore, loading, loadMore]);

  const asked = useRef(false);
  useEffect(() => {
    if (!online || asked.current) return;
    asked.current = true;
    engine.syncOne('grade_records').catch((failure: unknown) => console.warn('[ViewQuestion]', failure));
  }, [engine, online]);

  // The view's rows carry the records' answers as stored; the full records are read for them.
  useEffect(() => {
    let cancelled = false;
    const ids = rows.items.map((r) => r.id);
    DB.getMany('grade_records', ids)
      .then((full) => {
        const byId = new Map(full.map((r) => [String(r.id), r as unknown as Row]));
        if (!cancelled) {
          setRecords(
            rows.items.map((r) => {
              const f = byId.get(r.id);
              return f
                ? {
                    ...r,
                    submittedAnswers: f.submittedAnswers ?? r.submittedAnswers,
                    aiAnswers: f.aiAnswers ?? r.aiAnswers,
                  }
                : r;
            }),
          );
        }
      })
      .catch(() => !cancelled && setRecords(rows.items));
    return () => {
      cancelled = true;
    };
  }, [rows.items]);

  const stats = useMemo(() => computeQuestionStats(question, records), [question, records]);
  const counts = useMemo(() => {
    const out: Record<string, number> = { total: records.length, PENDING: 0, APPROVED: 0, EDITED: 0 };
    for (const r of records) if (r.reviewStatus && r.reviewStatus in out) out[r.reviewStatus] += 1;
    return out;
  }, [records]);
  const className = setClassName(question, classNames);

  const refresh = useCallback(async () => {
    await reFetchQuestion?.();
    try {
      await engine.syncOne('grade_records');
      await reload();
    } catch (failure) {
      console.warn('[ViewQuestion] refresh grade_records fetch failed:', failure);
    }
  }, [engine, reFetchQuestion, reload]);

  const downloadScoreSheet = useCallback(async () => {
    if (records.length === 0) return alert('Nothing to download. There are no grades yet', 'No Grades');
    try {
      const bytes = await makePdf(scoreSheetDocument(question, className, records));
      enqueueDownload({
        blob: new Blob([new Uint8Array(bytes)], { type: 'application/pdf' }),
        fileName: scoreSheetFileName(question, className),
      });
    } catch (failure) {
      notify('error', errorText(failure, 'Failed to make the score sheet'));
    }
  }, [alert, className, notify, question, records]);

  const remove = useCallback(async () => {
    setConfirming(false);
    const type = readAuthSession()?.type;
    if (type !== 'teacher' && type !== 'admin') {
      return alert('You are not permitted to delete this question', 'Not Permitted');
    }
    notify('loading', 'Deleting question...');
    try {
      await client.mutate({ mutation: QUESTION_DELETE, variables: { id: question.id } }).catch((failure: unknown) => {
        if (!isGoneOnServer(failure)) throw failure;
      });
      await DB.removeMany('questions', [question.id], { remoteDelete: false });
      notify('success', 'Question deleted successfully');
      navigate(-1);
    } catch (failure) {
      notify('error', errorText(failure, 'Failed to delete question'));
    }
  }, [alert, client, navigate, notify, question.id]);

  const shown = useOpenedRecord(records);
  const topbarBtns = [
    ...(tab === 'grades' ? [{ text: 'Download Scoresheet', onClick: () => void downloadScoreSheet() }] : []),
    { text: 'Refresh', onClick: () => void refresh() },
    { text: 'Delete', onClick: () => setConfirming(true) },
  ];

  return (
    <div>
      <GenericHeader
        title={`${titleCase(question.subject?.name ?? '')} Question`}
        tags={[
          { tag: question.exam?.name ? titleCase(question.exam.name) : null },
          { tag: question.examType?.type ? titleCase(question.examType.type) : null },
          { tag: question.paper ? titleCase(question.paper) : null },
          { tag: className },
          { tag: question.status },
        ]}
        TABS={TABS}
        tab={tab}
        setTab={setTab}
        LABEL_META={LABELS}
        counts={counts}
        useFilter={tab === 'grades'}
        search={search}
        setSearch={setSearch}
        searchPlaceholder="Search by student name or ID"
        filterStatus={filter}
        setFilterStatus={setFilter}
        filtered={records}
        entity="grade"
        topbarBtns={topbarBtns}
      />
      {tab === 'question' &&
        (question.sections ?? []).map((section, i) => (
          <Section key={section.id} position={i} section={section} sections={question.sections ?? []} readOnly />
        ))}
      {tab === 'grades' && (
        <>
          <RegisteredScreen
            name="TeacherGrades"
            props={{
              questionId: question.id,
              counts,
              labels: LABELS,
              search,
              reviewStatus: filter,
              orderBy: 'created_at ASC',
              isAdmin: readAuthSession()?.type === 'admin',
              onOpen: (index: number, gradeId: string) => {
                shown.open(gradeId, index);
                setTab('performance');
                window.scrollTo({ top: 0 });
              },
            }}
          />
          {hasMore && <p>Loading more grades…</p>}
        </>
      )}
      {tab === 'performance' && (
        <RegisteredScreen
          name="StudentPerformance"
          props={{
            record: shown.record,
            index: shown.index,
            total: records.length,
            question,
            cassId: (question.exam as { cass?: { id?: string } } | null)?.cass?.id,
            classNames,
            next: () => shown.step(1),
            previous: () => shown.step(-1),
            reFetchQuestion,
            reloadGrades: reload,
          }}
        />
      )}
      {tab === 'analytics' && <QuestionStats stats={stats} />}
      <Prompt
        show={confirming}
        setShow={setConfirming}
        header="Delete Question?"
        text={deleteSetText(records.length)}
        onClick={() => void remove()}
      />
    </div>
  );
}
