import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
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
import { EXAM_STUDENT_SESSION, type StudentSessionItem } from '../api/examMonitorOperations';
import { useExamTypeActions } from '../hooks/useExamTypeActions';
import { graphQLErrorMessage, normaliseExamEvent, secondsToMinutes, toIdList } from '../utils/examRecords';
import { ExamAccessCodesPanel } from './ExamAccessCodesPanel';
import detail from './ExamDetail.module.css';
import type { ExamTypeRow } from './ExamTypeCard';
import { EditExamTypeDialog } from './EditExamTypeDialog';
import { ExamSessionRow } from './ExamSessionRow';
import type { TeacherRef } from './InvigilatorPicker';
import type { PerformanceSchool } from './StudentPerformanceView';

const fullName = (teacher: TeacherRef) => titleCase(`${teacher.firstName ?? ''} ${teacher.lastName ?? ''}`.trim());

/** "day · start–end", or the day alone when the paper has no times yet; "—" without a day. */
function scheduleText(event: Record<string, unknown> | null | undefined): string {
  const times = normaliseExamEvent(event);
  if (!times?.startDate) return '—';
  const day = toUtcDayKey(times.startDate);
  return times.startTime ? `${day} · ${times.startTime}–${times.endTime ?? '?'}` : day;
}

/** The sittings of the paper, asked of the server while online. */
function useSittings(typeId: string, online: boolean) {
  const client = useApolloClient();
  const notify = useNotify();
  const [sittings, setSittings] = useState<StudentSessionItem[]>([]);
  const [loading, setLoading] = useState(false);
  useEffect(() => {
    if (!online || !typeId) return;
    let live = true;
    setLoading(true);
    client
      .query({ query: EXAM_STUDENT_SESSION, variables: { input: { examTypeId: typeId } }, fetchPolicy: 'network-only' })
      .then(({ data }) => {
        if (live) setSittings(data.examStudentSession.items.map((item) => ({ ...item, examTypeId: typeId })));
      })
      .catch((failure: unknown) => {
        if (live) notify('error', graphQLErrorMessage(failure) || 'Failed to load student sessions');
      })
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, [client, notify, online, typeId]);
  return { sittings, loading };
}

/** One paper of an exam: its settings and schedule, its links, its edit and deletion, and its sittings. */
export function ExamTypeDetails() {
  const { examId = '', typeId = '' } = useParams();
  const navigate = useNavigate();
  const engine = useSyncEngine();
  const online = useOnlineStatus();
  const school = useAppSelector((state) => state.school.school) as PerformanceSchool;
  const read = useLoadFromDB<ExamTypeRow>({ store: 'exam_types_with_questions', id: typeId });
  const examType = read.items[0] ?? null;
  const reloadType = read.reload;
  const reload = useCallback(() => void reloadType(), [reloadType]);
  useSyncReload('exam_types', reload);
  useSyncReload('events', reload);
  const [teachers, setTeachers] = useState<TeacherRef[]>([]);
  useEffect(() => {
    let live = true;
    void DB.getAll('teachers')
      .catch(() => [])
      .then((rows) => {
        if (live) setTeachers(rows as unknown as TeacherRef[]);
      });
    return () => {
      live = false;
    };
  }, []);

  // One sync of the papers per paper page, once its record has been read here.
  const syncedFor = useRef<string | null>(null);
  useEffect(() => {
    if (!online || read.loading || syncedFor.current === typeId) return;
    syncedFor.current = typeId;
    engine.syncOne('exam_types').catch((failure: unknown) => console.error('[ExamTypeDetails]', failure));
  }, [engine, online, read.loading, typeId]);

  const { sittings, loading: loadingSittings } = useSittings(typeId, online);
  const { deleteType, deletingId } = useExamTypeActions(null, '', online, reload);
  const [editing, setEditing] = useState(false);
  const [showCodes, setShowCodes] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const backToExam = () => navigate(adminLinks.exam(examId));

  if (read.loading && !examType) return <Spinner />;
  if (!examType) {
    return (
      <section className={detail.page}>
        <p className={detail.muted}>This exam type couldn&apos;t be found.</p>
        <div>
          <button type="button" onClick={backToExam}>
            Back to Exam
          </button>
        </div>
      </section>
    );
  }

  const label = titleCase(examType.type ?? '');
  const minutes = secondsToMinutes(examType.timeAllowed ?? null);
  const invigilators = toIdList(examType.invigilatorIds)
    .map((id) => teachers.find((teacher) => teacher.id === id))
    .filter((teacher): teacher is TeacherRef => Boolean(teacher))
    .map(fullName);
  const questionSets = (examType.questions ?? []).filter((q) => q && q.id).length;

  return (
    <section className={detail.page}>
      <div>
        <button type="button" onClick={backToExam}>
          ← Back to Exam
        </button>
      </div>
      <header className={detail.topBar}>
        <div>
          <h1>{label}</h1>
          <p className={detail.muted}>Exam type details, settings, and student sessions</p>
        </div>
        <div className={detail.topActions}>
          {!online && <span>● Offline</span>}
          <button type="button" onClick={() => setEditing(true)}>
            ✎ Edit Type
          </button>
        </div>
      </header>

      <dl className={detail.strip} aria-label="Exam type context">
        <div>
          <dt>Status</dt>
          <dd>{Number(examType.isActive) || examType.isActive === true ? '● Active' : '○ Inactive'}</dd>
        </div>
        <div>
          <dt>Time Allowed</dt>
          <dd>{minutes === null ? '—' : `${minutes} min`}</dd>
        </div>
        <div>
          <dt>Schedule</dt>
          <dd>{scheduleText(examType.event)}</dd>
        </div>
        <div>
          <dt>Questions</dt>
          <dd>{questionSets}</dd>
        </div>
      </dl>
      {invigilators.length > 0 && <p>Invigilators: {invigilators.join(', ')}</p>}

      <div className={detail.topActions}>
        <button type="button" onClick={() => navigate('questions')}>
          ✎ Manage Questions
        </button>
        <button type="button" onClick={() => setShowCodes(true)}>
          🔑 Exam Codes
        </button>
        <button type="button" onClick={() => navigate(adminLinks.examTypeMonitor(typeId))}>
          ○ Live Monitor
        </button>
        <button type="button" disabled={deletingId === typeId} onClick={() => setConfirmDelete(true)}>
          {deletingId === typeId ? 'Deleting…' : 'Delete Type'}
        </button>
      </div>

      <section aria-label="Student Exam Sessions">
        <h2>Student Exam Sessions</h2>
        {!online ? (
          <p className={detail.muted}>Student sessions require an internet connection to load.</p>
        ) : loadingSittings && sittings.length === 0 ? (
          <Spinner />
        ) : sittings.length === 0 ? (
          <p className={detail.muted}>No students have started this exam type yet.</p>
        ) : (
          sittings.map((sitting) => (
            <ExamSessionRow key={sitting.id} session={sitting} examTypeLabel={label} school={school} />
          ))
        )}
      </section>

      {editing && (
        <EditExamTypeDialog
          examType={examType}
          teachers={teachers}
          isOnline={online}
          onClose={() => setEditing(false)}
          onSaved={reload}
        />
      )}
      {showCodes && <ExamAccessCodesPanel examType={examType} onClose={() => setShowCodes(false)} />}
      <Prompt
        header="Delete Exam Type?"
        text="This cannot be reversed. Questions linked to this type will be unlinked."
        show={confirmDelete}
        setShow={setConfirmDelete}
        onClick={() => {
          setConfirmDelete(false);
          void deleteType(typeId).then((deleted) => {
            if (deleted) backToExam();
          });
        }}
        cancel={() => setConfirmDelete(false)}
      />
    </section>
  );
}
