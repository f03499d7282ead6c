import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { useServerRefresh } from '@/core/sync/hooks/useServerRefresh';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { Button } from '@/core/ui/kit/Button';
import { FormContainer } from '@/core/ui/kit/FormContainer';
import { Prompt } from '@/core/ui/kit/Prompt';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { gradeLetterFor, useGradeSystem } from '@/features/grades';
import { WhatsAppConsentPanel } from '@/features/messaging';
import { useClassLevelName } from '@/features/structure';
import { deleteStudent, updateStudent } from '../api/studentMutations';
import { GET_STUDENT } from '../api/studentDocuments';
import { refId, storedStudentCopy } from '../utils/studentRecords';
import {
  actionOutcomeText,
  defaultTermId,
  deletionText,
  gradeChipTone,
  mergeStudentProfile,
  messageSentText,
  schoolSessionId,
  storedStatusCopy,
  type StudentProfile,
} from '../utils/studentProfile';
import { ConvertCandidateForm } from './ConvertCandidateForm';
import { GuardianCards, StudentSections } from './StudentSections';
import styles from './StudentProfile.module.css';

type Row = Record<string, unknown>;

const REQUIRES_INTERNET = 'Requires internet';

/** The server's copy as "students" keeps it: the stored fields of a save, the candidate's mark and exam. */
function pickForDB(answer: unknown): Row | null {
  const student = answer as Row | null;
  const copy = storedStudentCopy(student, {}, 'update');
  if (!copy || !student || student._deleted) return null;
  // The answer names the activities only; the local ids stay as they are.
  delete copy.extracurriculars;
  copy.isExternalCandidate = student.isExternalCandidate === true;
  copy.externalExamType = refId(student.externalExamType) || null;
  return copy;
}

/** The term the action dialog starts on: the current one of the school's session. */
function useDefaultTerm(enabled: boolean): string | null {
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const school = useLoadFromDB<Row>({ store: 'schools', id: schoolId || undefined, enabled: enabled && !!schoolId });
  const sessionId = schoolSessionId(school.items[0]);
  const session = useLoadFromDB<Row>({
    store: 'sessions_with_terms',
    id: sessionId ?? undefined,
    enabled: enabled && !!sessionId,
  });
  return enabled ? defaultTermId(session.items[0]) : null;
}

type Dialog = 'message' | 'action' | 'convert' | 'status' | 'delete' | null;

const LOADING_NOTICE_DELAY_MS = 400;

/** One student's profile; read-only for a teacher, with the administrator's actions otherwise. */
export function Student({ readOnly = false }: { readOnly?: boolean }) {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const show = useNotify();
  const dispatch = useNoticeDispatch();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const local = useLoadFromDB<Row>({ store: 'students_with_class', id, enabled: !!id });
  const localRow = local.items[0] ?? null;
  // The term average as the students list shows it, for when the server's copy has none.
  const stats = useLoadFromDB<Row>({ store: 'student_academic_stats', id, enabled: !!id });
  const statsRow = stats.items[0] ?? null;
  const fetched = useSyncFetch('students', { id }, { skip: !id || local.loading || localRow !== null });
  const server = useServerRefresh<{ student?: Row | null }>(GET_STUDENT, {
    id,
    store: 'students',
    dataKey: 'student',
    pickForDB,
  });
  const system = useGradeSystem();
  const termId = useDefaultTerm(!readOnly);
  const [dialog, setDialog] = useState<Dialog>(null);
  const [busy, setBusy] = useState<'status' | 'delete' | null>(null);
  const { isOnline } = server;
  const serverCopy = server.data?.student ?? null;
  const profile = useMemo(() => mergeStudentProfile(localRow, serverCopy, statsRow), [localRow, serverCopy, statsRow]);
  const { reload } = local;

  // A student missing here is asked of the server once; once that is through the row is read again.
  const settled = fetched.status === 'success' || fetched.status === 'error';
  useEffect(() => {
    if (fetched.status === 'success') void reload();
  }, [fetched.status, reload]);

  // Only a slow first read blocks the page: the loading notice takes the place of any toast, so a
  // quick read (the usual one, right after the edit form's "Student updated successfully") shows
  // none, and later reloads keep the outcome toasts of the actions.
  const showedLoading = useRef(false);
  const firstRead = local.loading && !localRow;
  useEffect(() => {
    if (firstRead) {
      const timer = setTimeout(() => {
        showedLoading.current = true;
        dispatch(setNotification(notify('loading', 'Loading student…')));
      }, LOADING_NOTICE_DELAY_MS);
      return () => clearTimeout(timer);
    }
    if (showedLoading.current) {
      showedLoading.current = false;
      dispatch(resetNotification());
    }
  }, [firstRead, dispatch]);
  useEffect(
    () => () => {
      if (showedLoading.current) dispatch(resetNotification());
    },
    [dispatch],
  );

  const refresh = useCallback(() => {
    void reload();
    if (isOnline) void server.refetch();
  }, [reload, isOnline, server]);

  const keepServerCopy = async (copy: Row | null) => {
    if (copy) await DB.put('students', copy, false).catch((e: unknown) => console.error('[Student] copy not kept:', e));
    refresh();
  };

  const changeStatus = async () => {
    if (!profile) return;
    setDialog(null);
    setBusy('status');
    const next = !profile.isActive;
    try {
      const result = await updateStudent({ id: profile.id, isActive: next });
      const error = result.errors?.[0];
      if (error) {
        show('error', errorText(error, "Could not update the student's status."));
        return;
      }
      await keepServerCopy(storedStatusCopy(result.data?.updateStudent));
      show('success', next ? 'Student reactivated' : 'Student deactivated');
    } catch (error) {
      show('error', errorText(error, "Could not update the student's status."));
    } finally {
      setBusy(null);
    }
  };

  const remove = async () => {
    if (!profile) return;
    setDialog(null);
    setBusy('delete');
    try {
      const result = await deleteStudent(profile.id);
      const answer = result.data?.deleteStudent;
      const error = result.errors?.[0];
      if (error || answer?.success !== true) {
        show(
          'error',
          error
            ? errorText(error, 'Could not delete the student.')
            : answer?.message || 'Could not delete the student.',
        );
        return;
      }
      await DB.removeMany('students', [profile.id]);
      show('success', 'Student deleted');
      navigate(adminLinks.students());
    } catch (error) {
      show('error', errorText(error, 'Could not delete the student.'));
    } finally {
      setBusy(null);
    }
  };

  const onSent = (count: number) => show('success', messageSentText(count));
  const onDone = async ({
    updatedStudent,
    done,
    failed,
  }: {
    updatedStudent?: Row | null;
    done: string[];
    failed: string[];
  }) => {
    setDialog(null);
    await keepServerCopy(pickForDB(updatedStudent));
    const outcome = actionOutcomeText(done, failed);
    show(outcome.error ? 'error' : 'success', outcome.text);
  };

  if (!profile) {
    const waiting = local.loading || fetched.status === 'loading' || (server.loading && !server.data);
    if (waiting || (!settled && isOnline && !server.error)) return <Spinner message="Loading student…" />;
    return (
      <div className={styles.page}>
        <p>This student could not be found.</p>
      </div>
    );
  }

  const name = formatPersonName(profile);
  const offline = !isOnline;
  return (
    <div className={styles.page}>
      {server.error && (
        <p className={styles.warning} role="status">
          {`Live data could not be refreshed (${server.error.message}). Showing the last synced copy.`}
        </p>
      )}
      <ProfileHead profile={profile} name={name} system={system} />
      <div className={styles.buttons}>
        <Button onClick={refresh}>Refresh</Button>
        {!readOnly && (
          <>
            <Button
              disabled={offline}
              title={offline ? REQUIRES_INTERNET : undefined}
              onClick={() => setDialog('message')}
            >
              Send a message
            </Button>
            <Button
              disabled={offline}
              title={offline ? REQUIRES_INTERNET : undefined}
              onClick={() => setDialog('action')}
            >
              Take action
            </Button>
            {profile.isExternalCandidate && (
              <Button onClick={() => setDialog('convert')}>Convert to enrolled student</Button>
            )}
            <Button
              disabled={offline || busy !== null}
              title={offline ? REQUIRES_INTERNET : undefined}
              onClick={() => setDialog('status')}
            >
              {busy === 'status' ? 'Saving…' : profile.isActive ? 'Deactivate' : 'Reactivate'}
            </Button>
            <Button
              disabled={offline || busy !== null}
              title={offline ? REQUIRES_INTERNET : undefined}
              onClick={() => setDialog('delete')}
            >
              {busy === 'delete' ? 'Deleting…' : 'Delete'}
            </Button>
            <Button onClick={() => navigate(adminLinks.student(profile.id, 'edit'))}>Edit Details</Button>
          </>
        )}
      </div>
      <ProfileStats profile={profile} />
      <StudentSections profile={profile} />
      <GuardianCards guardians={profile.guardians} />
      {!readOnly && <WhatsAppConsentPanel studentId={profile.id} />}
      <OptionalScreen
        name="StudentRecordHistoryButton"
        props={{
          student: profile.id,
          title: `Record history: ${`${profile.firstName ?? ''} ${profile.lastName ?? ''}`.trim()}`,
          children: 'Record history (scores, reports, incidents, payments)',
        }}
      />
      {dialog === 'message' && (
        <OptionalScreen
          name="StudentMessageDialog"
          props={{ student: profile, onClose: () => setDialog(null), onSent }}
        />
      )}
      {dialog === 'action' && (
        <OptionalScreen
          name="DisciplinaryActionDialog"
          props={{ student: profile, schoolId, defaultTermId: termId, onClose: () => setDialog(null), onDone }}
        />
      )}
      {dialog === 'convert' && (
        <FormContainer showForm>
          <ConvertCandidateForm
            student={profile}
            onClose={() => setDialog(null)}
            onConverted={() => {
              setDialog(null);
              void reload();
            }}
          />
        </FormContainer>
      )}
      <Prompt
        show={dialog === 'status'}
        setShow={(open) => setDialog(open ? 'status' : null)}
        header={profile.isActive ? 'Deactivate this student?' : 'Reactivate this student?'}
        text={
          profile.isActive
            ? 'The student will be marked inactive — their record is kept, and they can be reactivated later.'
            : 'The student will be marked active again.'
        }
        onClick={() => void changeStatus()}
      />
      <Prompt
        show={dialog === 'delete'}
        setShow={(open) => setDialog(open ? 'delete' : null)}
        header="Delete this student?"
        text={deletionText(name)}
        onClick={() => void remove()}
      />
    </div>
  );
}

function ProfileHead({ profile, name, system }: { profile: StudentProfile; name: string; system: unknown }) {
  const section = (profile.class ?? null) as { section?: string | null; class?: { classNum?: number | null } } | null;
  const className = useClassLevelName(section?.class?.classNum);
  const average = profile.averagePercentage;
  const tone = gradeChipTone(average);
  const initials =
    `${String(profile.firstName ?? '').charAt(0)}${String(profile.lastName ?? '').charAt(0)}`.toUpperCase();
  return (
    <div className={styles.head}>
      {typeof profile.image === 'string' && profile.image ? (
        <img className={styles.photo} src={profile.image} alt={name} />
      ) : (
        <span className={styles.initials} aria-hidden="true">
          {initials}
        </span>
      )}
      <div className={styles.who}>
        <h1>{name}</h1>
        <div className={styles.muted}>{titleCase(String(profile.studentId ?? ''))}</div>
        <div className={styles.chips}>
          {tone && (
            <span
              className={`${styles.chip} ${styles[tone]}`}
            >{`${gradeLetterFor(average as number, system)} Student`}</span>
          )}
          {section && (
            <span className={styles.chip}>
              {section.section ? `${className} · Section ${section.section}` : className}
            </span>
          )}
          {typeof profile.department === 'string' && profile.department && (
            <span className={`${styles.chip} ${styles.teal}`}>{titleCase(profile.department)}</span>
          )}
          {typeof profile.house === 'string' && profile.house && (
            <span className={`${styles.chip} ${styles.accent}`}>{`${profile.house} House`}</span>
          )}
          {profile.isExternalCandidate && <span className={`${styles.chip} ${styles.amber}`}>External Candidate</span>}
          {profile.status !== 'ACTIVE' && (
            <span className={`${styles.chip} ${styles.amber}`}>{titleCase(profile.status)}</span>
          )}
          <span className={`${styles.chip} ${profile.isActive ? styles.green : styles.red}`}>
            {profile.isActive ? 'Active' : 'Inactive'}
          </span>
        </div>
      </div>
    </div>
  );
}

function ProfileStats({ profile }: { profile: StudentProfile }) {
  const number = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null);
  const average = number(profile.averagePercentage);
  const gpa = number(profile.gpa);
  const subjects = profile.noOfSubjects;
  const stats: Array<[string, string]> = [
    ['Average', average === null ? '—' : `${Math.round(average)}%`],
    ['GPA', gpa ? String(Math.round(gpa)) : '—'],
    ['Subjects', subjects === null || subjects === undefined || subjects === '' ? '—' : String(subjects)],
    ['Awards', String(profile.noOfAwards)],
  ];
  return (
    <div className={styles.stats}>
      {stats.map(([label, value]) => (
        <div key={label} className={styles.stat}>
          <strong>{value}</strong>
          <span className={styles.muted}>{label}</span>
        </div>
      ))}
    </div>
  );
}
