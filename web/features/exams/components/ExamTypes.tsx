import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { toUtcDayKey } from '@/core/format/utcDay';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { Prompt } from '@/core/ui/kit/Prompt';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { AddBtn } from '@/core/ui/widgets/AddBtn';
import { sessionLabel } from '@/features/structure';
import { useExamTypeActions } from '../hooks/useExamTypeActions';
import { ExamAccessCodesPanel } from './ExamAccessCodesPanel';
import { useLoadMoreSentinel } from '@/core/ui/lists/useLoadMoreSentinel';
import styles from './ExamDetail.module.css';
import { ExamResultsPanel } from './ExamResultsPanel';
import { ExamSettingsForm, type EditableExam } from './ExamSettingsForm';
import { ExamStatusBadge } from './ExamStatusBadge';
import { ExamTimetablePanel } from './ExamTimetablePanel';
import { ExamTypeCard, type ExamTypeRow } from './ExamTypeCard';
import { NewExamTypeDialog } from './NewExamTypeDialog';
import type { PickerOption } from './SearchableMultiPicker';

const TYPE_PAGE = 100;

interface ExamRecord extends EditableExam {
  acceptResponses?: boolean | number | null;
  session?: { year?: number | null } | null;
  term?: { name?: string | null } | null;
}

/** The browser's own online flag: it alone decides between the online and offline saves here. */
function useBrowserOnline(): boolean {
  const [online, setOnline] = useState(() => navigator.onLine);
  useEffect(() => {
    const on = () => setOnline(true);
    const off = () => setOnline(false);
    window.addEventListener('online', on);
    window.addEventListener('offline', off);
    return () => {
      window.removeEventListener('online', on);
      window.removeEventListener('offline', off);
    };
  }, []);
  return online;
}

function usePickerOptions() {
  const [options, setOptions] = useState<{ classes: PickerOption[]; students: PickerOption[] }>({
    classes: [],
    students: [],
  });
  useEffect(() => {
    let live = true;
    void Promise.all([DB.getAll('classes').catch(() => []), DB.getAll('students').catch(() => [])]).then(
      ([classes, students]) => {
        if (!live) return;
        setOptions({
          classes: classes
            .filter((level) => level.status !== 'RETIRED')
            .map((level) => ({ id: String(level.id), label: titleCase(String(level.name ?? ''), true) })),
          students: students.map((student) => ({
            id: String(student.id),
            label: `${String(student.firstName ?? '')} ${String(student.lastName ?? '')}`.trim(),
          })),
        });
      },
    );
    return () => {
      live = false;
    };
  }, []);
  return options;
}

/** One exam: its context, timetable and results, its edit dialog and its papers. */
export function ExamTypes() {
  const { examId = '' } = useParams();
  const navigate = useNavigate();
  const notify = useNotify();
  const engine = useSyncEngine();
  const online = useBrowserOnline();
  const connected = useOnlineStatus();
  const schoolId = useAppSelector((state) => String(state.school.school?.id ?? ''));
  const examRead = useLoadFromDB<ExamRecord>({ store: 'exams_with_event', id: examId });
  const exam = examRead.items[0] ?? null;
  const types = useLoadFromDB<ExamTypeRow>({
    store: 'exam_types_with_questions',
    filters: { examId },
    pageSize: TYPE_PAGE,
    orderBy: 'created_at DESC',
  });
  const reloadTypes = types.reload;
  const reload = useCallback(() => void reloadTypes(), [reloadTypes]);
  useSyncReload('exam_types', reload);
  useSyncReload('events', reload);
  const pickers = usePickerOptions();
  const { createType, deleteType, creating, deletingId } = useExamTypeActions(
    exam ? { id: exam.id, schoolId: exam.schoolId, termId: exam.termId } : null,
    schoolId,
    online,
    reload,
  );

  const [creatingOpen, setCreatingOpen] = useState(false);
  const [editing, setEditing] = useState(false);
  const [toDelete, setToDelete] = useState<ExamTypeRow | null>(null);
  const [codesFor, setCodesFor] = useState<ExamTypeRow | null>(null);

  // One sync of the papers per exam, once the list has been read here.
  const syncedFor = useRef<string | null>(null);
  useEffect(() => {
    if (!online || types.loading || syncedFor.current === examId) return;
    syncedFor.current = examId;
    engine.syncOne('exam_types').catch((failure: unknown) => console.error('[ExamTypes]', failure));
  }, [engine, examId, online, types.loading]);

  // More papers load when the end of the list comes into view.
  const sentinel = useLoadMoreSentinel(types.hasMore, types.loadMore);

  const refresh = async () => {
    try {
      await engine.syncOne('exam_types');
      reload();
    } catch (failure) {
      notify('error', failure instanceof Error && failure.message ? failure.message : 'Failed to fetch types');
    }
  };

  const confirmDelete = async () => {
    const target = toDelete;
    setToDelete(null);
    if (target) await deleteType(target.id);
  };

  const strip = useMemo(
    () =>
      exam
        ? [
            [
              'Status',
              <ExamStatusBadge
                key="s"
                finalized={Boolean(Number(exam.isFinalized))}
                accepting={Boolean(Number(exam.acceptResponses))}
              />,
            ],
            ['Session', exam.session?.year ? sessionLabel(exam.session) : '—'],
            ['Term', exam.term?.name || '—'],
            ['Date', exam.event?.startDate ? toUtcDayKey(exam.event.startDate) : '—'],
            ['Type', exam.examCategory || 'INTERNAL'],
            ['Types', String(types.items.length)],
          ]
        : [],
    [exam, types.items.length],
  );

  if (!examRead.loading && !exam) {
    return (
      <section className={styles.page}>
        <h1>Exam Details</h1>
        <p className={styles.muted}>This assessment is not on this computer. It may have been deleted.</p>
      </section>
    );
  }

  return (
    <section className={styles.page}>
      <header className={styles.topBar}>
        <div>
          <h1>{exam?.name || 'Exam Details'}</h1>
          <p className={styles.muted}>Assessment details and its exam types</p>
        </div>
        <div className={styles.topActions}>
          {!online && <span>● Offline</span>}
          {exam && (
            <button type="button" onClick={() => setEditing(true)}>
              ✎ Edit Exam
            </button>
          )}
          <button type="button" onClick={() => navigate(adminLinks.examTypeAnalytics(examId))}>
            📊 Analytics
          </button>
          {connected && (
            <button type="button" onClick={() => navigate(adminLinks.examQuality(examId))}>
              Check papers
            </button>
          )}
          <AddBtn text="New Category" add={() => setCreatingOpen(true)} refresh={() => void refresh()} />
        </div>
      </header>

      {exam && (
        <dl className={styles.strip} aria-label="Exam context">
          {strip.map(([label, value]) => (
            <div key={String(label)}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
        </dl>
      )}
      {exam?.instructions && <p>{exam.instructions}</p>}
      <ExamTimetablePanel examId={examId} />
      <ExamResultsPanel examId={examId} />

      {types.loading && types.items.length === 0 ? (
        <Spinner />
      ) : types.items.length === 0 ? (
        <p className={styles.muted}>No exam types yet.</p>
      ) : (
        <div className={styles.cards}>
          {types.items.map((type) => (
            <ExamTypeCard
              key={type.id}
              examType={type}
              isDeleting={deletingId === type.id}
              // The paper's pages sit under the exam's own address.
              onOpen={() => navigate(encodeURIComponent(type.id))}
              onManageQuestions={() => navigate(`${encodeURIComponent(type.id)}/questions`)}
              onMonitor={() => navigate(adminLinks.examTypeMonitor(type.id))}
              onCodes={() => setCodesFor(type)}
              onDelete={() => setToDelete(type)}
            />
          ))}
        </div>
      )}
      <div ref={sentinel} className={styles.sentinel} />

      {creatingOpen && (
        <NewExamTypeDialog
          existingTypes={types.items}
          isCreating={creating}
          onClose={() => setCreatingOpen(false)}
          onCreate={(draft) =>
            void createType(draft).then((made) => {
              if (made) setCreatingOpen(false);
            })
          }
        />
      )}
      {editing && exam && (
        <ExamSettingsForm
          exam={exam}
          isOnline={online}
          classOptions={pickers.classes}
          studentOptions={pickers.students}
          onClose={() => setEditing(false)}
          onSaved={() => void examRead.reload()}
        />
      )}
      {codesFor && <ExamAccessCodesPanel examType={codesFor} onClose={() => setCodesFor(null)} />}
      <Prompt
        header="Delete Exam Type?"
        text="This cannot be reversed. Questions linked to this type will be unlinked."
        show={toDelete !== null}
        setShow={(show) => {
          if (!show) setToDelete(null);
        }}
        onClick={() => void confirmDelete()}
        cancel={() => setToDelete(null)}
      />
    </section>
  );
}
