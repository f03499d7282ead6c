import { useApolloClient } from '@apollo/client';
import { useEffect, useMemo, useRef, useState } from 'react';
import { normalizeCassScorePolicy } from '@qen/contract';
import { readAuthSession } from '@/core/app/session/authSession';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { KitSelect } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { GenericHeader, useSubjectEntries } from '@/features/exams';
import { classLevelName, sessionLabel, type SessionTerm } from '@/features/structure';
import { CLASS_CASS_GRADES, SAVE_CASS_GRADES } from '../api/cassGrades';
import { CASS_SCORE_RULES } from '../api/cassScoreRules';
import {
  applyCassFill,
  buildCassRows,
  cassFillNotice,
  copyRows,
  currentTermIdOf,
  isCassRowLocked,
  planCassSave,
  rowsDiffer,
  type CassComponent,
  type CassFillAnswer,
  type CassRow,
  type ClassCassGrades,
} from '../utils/cassGrid';
import { buildCassScoreSheet } from '../utils/cassScoreSheet';
import { exportCassPdf, exportCassSpreadsheet, printCassSheet } from '../utils/cassExports';
import { CassFromAssignments } from './CassFromAssignments';
import { CassGrid } from './CassGrid';
import styles from './TeacherCass.module.css';

interface SessionRow {
  id: string;
  year?: number | null;
  currentTerm?: number | null;
  terms?: SessionTerm[] | null;
}

interface TeacherSubject {
  subject?: { id?: string | null; name?: string | null } | null;
  classes?: ReadonlyArray<number | string> | null;
}

const idOf = (value: unknown): string => {
  if (value && typeof value === 'object') return idOf((value as { id?: unknown }).id);
  return typeof value === 'string' ? value : '';
};

const levelsOf = (entry: TeacherSubject | undefined): number[] =>
  (entry?.classes ?? []).map(Number).filter((n) => Number.isInteger(n) && n >= 0);

/**
 * The teacher's CASS entry sheet: pick a session, term, subject and class level, then type each
 * student's marks (or A / E) per component, save them to the server, fill a component from
 * assignment marks, and export the saved sheet as PDF, spreadsheet or print.
 */
export function TeacherCass() {
  const client = useApolloClient();
  const showNotice = useNotify();
  const dispatch = useNoticeDispatch();
  const teacher = useAppSelector((state) => state.teacher.teacher as Record<string, unknown>);
  const sessionSchoolId = useSchoolIdForRole(readAuthSession()?.type ?? '');
  const schoolId = idOf(teacher.school) || idOf(teacher.schoolId) || sessionSchoolId || '';
  // The teacher's own subjects with the class levels they teach them at.
  const subjects: TeacherSubject[] = useSubjectEntries('teacher', 0);

  const schoolRead = useLoadFromDB({ store: 'schools', id: schoolId, enabled: !!schoolId });
  const school = schoolRead.items[0] ?? null;
  const { items: sessions } = useLoadFromDB<SessionRow>({
    store: 'sessions_with_terms_and_cass',
    orderBy: 'year DESC',
    pageSize: 100,
  });
  const currentSessionId = school ? idOf(school.session) || idOf(school.sessionId) : '';
  const classNames = useMemo(() => {
    const system = school?.educationSystem as { classes?: unknown } | null | undefined;
    return Array.isArray(system?.classes) ? system.classes.map(String) : [];
  }, [school]);

  const [sessionId, setSessionId] = useState('');
  const [termId, setTermId] = useState('');
  const [subjectIndex, setSubjectIndex] = useState(0);
  const [classLevel, setClassLevel] = useState<number | null>(null);
  const chosenOnce = useRef(false);
  /** Whether the session and term are still the ones chosen on opening, not the teacher's. */
  const autoPicked = useRef(false);

  // Once the school and its sessions are here, start on the current session and its current term.
  useEffect(() => {
    if (chosenOnce.current || !school || sessions.length === 0) return;
    chosenOnce.current = true;
    const session = sessions.find((s) => s.id === currentSessionId) ?? sessions[0];
    autoPicked.current = true;
    setSessionId(session.id);
    setTermId(currentTermIdOf(session));
  }, [school, sessions, currentSessionId]);
  // The session may arrive before its terms do: the first choice takes its term once they are here.
  const pickedSession = sessions.find((s) => s.id === sessionId);
  const pickedTerms = pickedSession?.terms?.length ?? 0;
  useEffect(() => {
    if (autoPicked.current && !termId && pickedSession && pickedTerms > 0) setTermId(currentTermIdOf(pickedSession));
  }, [pickedSession, pickedTerms, termId]);

  const subjectEntry = subjects[subjectIndex];
  const levels = levelsOf(subjectEntry);
  const subjectId = idOf(subjectEntry?.subject);
  useEffect(() => {
    if (levels.length > 0 && (classLevel === null || !levels.includes(classLevel))) setClassLevel(levels[0]);
  }, [levels.join(','), classLevel]); // eslint-disable-line react-hooks/exhaustive-deps

  const session = sessions.find((s) => s.id === sessionId) ?? null;
  const term = session?.terms?.find((t) => t.id === termId) ?? null;
  const components: CassComponent[] = useMemo(
    () =>
      (term?.cass ?? [])
        .filter((c) => c?.id)
        .map((c) => ({ id: String(c.id), name: c.name, percentage: c.percentage })),
    [term],
  );

  const [answer, setAnswer] = useState<ClassCassGrades | null>(null);
  const [rows, setRows] = useState<CassRow[]>([]);
  const [saved, setSaved] = useState<CassRow[]>([]);
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [filling, setFilling] = useState(false);
  const [policyAnswer, setPolicyAnswer] = useState<unknown>(null);
  const request = useRef(0);
  /** Whether the newest load is still running, with its busy notice up. */
  const pending = useRef(false);

  useEffect(() => {
    if (!schoolId) return;
    client
      .query({ query: CASS_SCORE_RULES, variables: { school: schoolId }, fetchPolicy: 'network-only' })
      .then(({ data }) => {
        if (data?.cassScoreRules) setPolicyAnswer(data.cassScoreRules);
      })
      .catch(() => undefined);
  }, [client, schoolId]);
  const policy = useMemo(() => normalizeCassScorePolicy(policyAnswer), [policyAnswer]);

  useEffect(() => {
    const mine = ++request.current;
    setRows([]);
    setSaved([]);
    setAnswer(null);
    if (!schoolId || classLevel === null || !subjectId || !termId) return;
    setLoading(true);
    pending.current = true;
    dispatch(setNotification(notify('loading', 'Fetching grades')));
    client
      .query({
        query: CLASS_CASS_GRADES,
        variables: { input: { school: schoolId, class: classLevel, subject: subjectId, term: termId } },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        if (mine !== request.current) return;
        pending.current = false;
        const got = data?.classCassGrades ?? {
          students: [],
          grades: [],
          isCurrentTerm: false,
          publishedStudentIds: [],
        };
        const built = buildCassRows(got);
        setAnswer(got);
        setRows(built);
        setSaved(copyRows(built));
        dispatch(resetNotification());
      })
      .catch((error: unknown) => {
        if (mine !== request.current) return;
        pending.current = false;
        dispatch(resetNotification());
        showNotice('error', errorText(error, 'An error occurred'));
      })
      .finally(() => {
        if (mine === request.current) setLoading(false);
      });
    return () => {
      // A load given up (another choice, or the screen left) takes its busy notice with it.
      if (!pending.current) return;
      pending.current = false;
      setLoading(false);
      dispatch(resetNotification());
    };
  }, [client, dispatch, showNotice, schoolId, classLevel, subjectId, termId]);

  const isCurrentTerm = answer?.isCurrentTerm === true;
  const editable = isCurrentTerm && !loading && !saving;
  const unsaved = rowsDiffer(rows, saved);
  const locked = (row: CassRow) => isCassRowLocked(row, answer);
  const online = typeof navigator === 'undefined' || navigator.onLine !== false;

  async function save() {
    const plan = planCassSave(rows, saved, components, answer, { subject: subjectId, term: termId });
    if ('refused' in plan) {
      showNotice('error', plan.refused);
      return;
    }
    if (plan.entries.length === 0) return;
    setSaving(true);
    dispatch(setNotification(notify('loading', 'Saving grades')));
    try {
      await client.mutate({ mutation: SAVE_CASS_GRADES, variables: { input: { entries: plan.entries } } });
      setSaved(copyRows(rows));
      showNotice('success', 'Grades saved successfully');
    } catch (error) {
      dispatch(resetNotification());
      showNotice('error', errorText(error, 'An error occurred'));
    } finally {
      setSaving(false);
    }
  }

  function applyFill(cassId: string, fill: CassFillAnswer) {
    const result = applyCassFill(rows, cassId, fill, locked);
    setRows(result.rows);
    setFilling(false);
    const component = components.find((c) => c.id === cassId);
    showNotice('success', cassFillNotice(result, component?.name, fill));
  }

  const subjectName = subjectEntry?.subject?.name ?? '';
  const className = classLevel === null ? '' : classLevelName(classLevel, classNames);
  const sheet = () =>
    buildCassScoreSheet({
      rows: saved,
      components,
      policy,
      school: typeof school?.name === 'string' ? school.name : '',
      subject: subjectName,
      className,
      term: term?.name,
      sessionYear: session?.year,
      teacher,
    });
  const exportable = !!answer && !loading && !saving && !unsaved && rows.length > 0;
  const runExport = (run: () => Promise<void> | void) => {
    Promise.resolve()
      .then(run)
      .catch((error: unknown) => showNotice('error', errorText(error, 'An error occurred')));
  };

  const publishedCount = rows.filter((row) =>
    (answer?.publishedStudentIds ?? []).some((id) => String(id) === String(row.student.id)),
  ).length;
  const anyFromTest = rows.some((row) => Object.values(row.fromTest).some(Boolean));

  return (
    <div className={styles.page}>
      <GenericHeader
        title="Scores"
        topbarBtns={[
          { text: 'PDF', disabled: !exportable, onClick: () => runExport(() => exportCassPdf(sheet())) },
          {
            text: 'Spreadsheet',
            disabled: !exportable,
            onClick: () => runExport(() => exportCassSpreadsheet(sheet())),
          },
          { text: 'Print', disabled: !exportable, onClick: () => runExport(() => printCassSheet(sheet())) },
          {
            text: 'Fill from assignments',
            disabled: !(editable && components.length > 0 && online),
            onClick: () => setFilling(true),
          },
          { text: 'Reset', disabled: !(unsaved && editable), onClick: () => setRows(copyRows(saved)) },
          { text: 'Save', disabled: !(unsaved && editable), onClick: () => void save() },
        ]}
      >
        <div className={styles.pickers}>
          <label className={styles.picker}>
            <span>Session</span>
            <KitSelect
              value={sessionId}
              aria-label="Session"
              placeholder="Select session"
              options={sessions.map(
                (s) => [s.id, `${sessionLabel(s)}${s.id === currentSessionId ? ' (current)' : ''}`] as const,
              )}
              onChange={(event) => {
                const next = sessions.find((s) => s.id === event.target.value);
                autoPicked.current = false;
                setSessionId(next?.id ?? '');
                setTermId(next ? currentTermIdOf(next) : '');
              }}
            />
          </label>
          <label className={styles.picker}>
            <span>Term</span>
            <KitSelect
              value={termId}
              disabled={!session}
              aria-label="Term"
              placeholder="Select term"
              options={(session?.terms ?? []).map((t, i) => {
                const current = session?.id === currentSessionId && i === Number(session?.currentTerm ?? 0);
                return [t.id, `${titleCase(t.name)}${current ? ' (current)' : ''}`] as const;
              })}
              onChange={(event) => {
                autoPicked.current = false;
                setTermId(event.target.value);
              }}
            />
          </label>
          <label className={styles.picker}>
            <span>Subject</span>
            <KitSelect
              aria-label="Subject"
              value={String(subjectIndex)}
              options={subjects.map((s, i) => [String(i), titleCase(s.subject?.name ?? '')] as const)}
              onChange={(event) => {
                const index = Number(event.target.value);
                setSubjectIndex(index);
                setClassLevel(levelsOf(subjects[index])[0] ?? null);
              }}
            />
          </label>
          <label className={styles.picker}>
            <span>Class</span>
            <KitSelect
              aria-label="Class"
              value={classLevel === null ? '' : String(classLevel)}
              options={levels.map((level) => [String(level), classLevelName(level, classNames)] as const)}
              onChange={(event) => setClassLevel(Number(event.target.value))}
            />
          </label>
        </div>
      </GenericHeader>

      {answer && !loading && (isCurrentTerm ? publishedCount > 0 : true) && (
        <p className={styles.message}>
          {!isCurrentTerm
            ? "This isn't the current term, so these grades are read-only."
            : publishedCount === 1
              ? "1 student's terminal report is published, so their grades can't be changed."
              : `${publishedCount} students' terminal reports are published, so their grades can't be changed.`}
        </p>
      )}
      {editable && rows.length > 0 && (
        <p className={styles.message}>
          Type a mark, A for absent or E for excused. How an absent, excused or missing score counts in the total is set
          by the school admin.
        </p>
      )}
      {anyFromTest && (
        <p className={styles.message}>
          Shaded scores come from the students&apos; own tests and can&apos;t be typed over. Change them by reviewing
          the test.
        </p>
      )}
      {unsaved && rows.length > 0 && (
        <p className={styles.message}>Save your changes to download or print these scores.</p>
      )}

      <CassGrid
        rows={rows}
        components={components}
        policy={policy}
        editable={editable}
        isLocked={locked}
        published={(row) => (answer?.publishedStudentIds ?? []).some((id) => String(id) === String(row.student.id))}
        onChange={setRows}
      />
      {!sessionId && <p className={styles.empty}>Select a session to see grades.</p>}
      {sessionId && !termId && <p className={styles.empty}>Select a term to see grades.</p>}
      {answer && !loading && rows.length === 0 && (
        <p className={styles.empty}>
          {isCurrentTerm ? 'No students in this class yet.' : 'No grades were recorded for this class in that term.'}
        </p>
      )}

      {filling && classLevel !== null && (
        <CassFromAssignments
          casses={components}
          scope={{ school: schoolId, subject: subjectId, classLevel, term: termId }}
          onApply={applyFill}
          onClose={() => setFilling(false)}
        />
      )}
    </div>
  );
}
