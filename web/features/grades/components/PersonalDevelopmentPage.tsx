import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ERROR_CODES, errorText, hasErrorCode } from '@/core/data/errors';
import { titleCase } from '@/core/format/textCase';
import { KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import { useTeacherClass } from '@/features/structure';
import { CLASS_TERMINAL_REPORTS, MODIFY_TERMINAL_REPORTS } from '../api/personalDevelopment';
import {
  filterCounts,
  initialsOf,
  isChanged,
  maximumAttendance,
  ratedTraitCount,
  ratingState,
  RATING_FILTERS,
  reportInput,
  type DevelopmentReport,
  type RatingFilter,
} from '../utils/personalDevelopment';
import { DevelopmentEditor } from './PersonalDevelopmentEditor';
import styles from './PersonalDevelopment.module.css';

interface Student {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

const fullName = (s: Student) => `${s.firstName ?? ''} ${s.lastName ?? ''}`.trim();
const copy = <T,>(value: T): T => JSON.parse(JSON.stringify(value)) as T;

/** The class tab where a teacher rates each student's conduct and skills for the term's report card. */
export function PersonalDevelopmentPage() {
  const client = useApolloClient();
  const notify = useNotify();
  const noticeDispatch = useNoticeDispatch();
  const { students: classStudents, term, classSection } = useTeacherClass();
  const [reports, setReports] = useState<DevelopmentReport[]>([]);
  const [saved, setSaved] = useState<DevelopmentReport[]>([]);
  const [ticked, setTicked] = useState<ReadonlySet<string>>(new Set());
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<RatingFilter>('all');
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const request = useRef(0);

  const sectionId = (classSection as { id?: string } | null)?.id;
  const termId = (term as { id?: string } | null)?.id;

  useEffect(() => {
    if (!sectionId || !termId) return;
    const asked = ++request.current;
    // Another class or term: the reports of the one before must not stay to be edited under it,
    // also when this read fails.
    setReports([]);
    setSaved([]);
    setLoading(true);
    client
      .query({
        query: CLASS_TERMINAL_REPORTS,
        variables: { input: { class: sectionId, term: termId, limit: 500 } },
        fetchPolicy: 'network-only',
      })
      .then(({ data }) => {
        if (asked !== request.current) return;
        const items = data.terminalReports.items;
        setReports(copy(items));
        setSaved(copy(items));
        noticeDispatch(resetNotification());
      })
      .catch((error: unknown) => {
        if (asked !== request.current) return;
        console.error('Error:', error);
        notify('error', errorText(error, 'An error occurred'));
      })
      .finally(() => asked === request.current && setLoading(false));
  }, [client, noticeDispatch, notify, sectionId, termId]);

  const savedById = useMemo(() => new Map(saved.map((r) => [r.id, r])), [saved]);
  const reportOf = useMemo(() => {
    const byStudent = new Map(reports.map((r) => [r.student?.id ?? '', r]));
    return (studentId: string) => byStudent.get(studentId) ?? null;
  }, [reports]);
  const changed = reports.filter((r) => isChanged(r, savedById.get(r.id)));

  const students = useMemo(
    () =>
      [...(classStudents as unknown as Student[])].sort((a, b) =>
        fullName(a).localeCompare(fullName(b), undefined, { sensitivity: 'base' }),
      ),
    [classStudents],
  );
  const needle = search.trim().toLowerCase();
  const searched = students.filter((s) => fullName(s).toLowerCase().includes(needle));
  const counts = filterCounts(searched.map((s) => ratingState(reportOf(s.id))));
  const listed = filter === 'all' ? searched : searched.filter((s) => ratingState(reportOf(s.id)) === filter);
  const allTicked = listed.length > 0 && listed.every((s) => ticked.has(s.id));
  const tickedReports = reports.filter((r) => r.student && ticked.has(r.student.id));

  const toggle = (id: string) =>
    setTicked((before) => {
      const next = new Set(before);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const toggleListed = () =>
    setTicked((before) => {
      const next = new Set(before);
      for (const s of listed) {
        if (allTicked) next.delete(s.id);
        else next.add(s.id);
      }
      return next;
    });

  const save = useCallback(async () => {
    if (changed.length === 0 || saving) return;
    setSaving(true);
    try {
      const { data } = await client.mutate({
        mutation: MODIFY_TERMINAL_REPORTS,
        variables: { input: { reports: changed.map(reportInput) } },
      });
      const answered = new Map((data?.modifyTerminalReports ?? []).map((r) => [r.id, r]));
      const next = reports.map((r) => answered.get(r.id) ?? r);
      setReports(copy(next));
      setSaved(copy(next));
      const n = changed.length;
      notify('success', `Personal development saved for ${n} ${n === 1 ? 'student' : 'students'}`);
    } catch (error) {
      if (hasErrorCode(error, ERROR_CODES.offline)) {
        notify('error', 'Could not save. Check your internet connection and try again');
      } else {
        console.error('Error:', error);
        notify('error', errorText(error, 'An error occurred'));
      }
    } finally {
      setSaving(false);
    }
  }, [changed, client, notify, reports, saving]);

  const section = classSection as { section?: string | null; class?: { name?: string | null } | null } | null;
  const classLabel = section?.class?.name ? `${section.class.name} Section ${section.section ?? ''}`.trim() : '';
  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Personal Development{classLabel ? ` · ${classLabel}` : ''}</h1>
          <p className={styles.muted}>
            Rate each student&apos;s conduct and skills for the term&apos;s report card. Tick several students to give
            them the same rating in one go.
          </p>
        </div>
        <div className={styles.row}>
          <KitButton kind="ghost" disabled={changed.length === 0 || saving} onClick={() => setReports(copy(saved))}>
            Reset
          </KitButton>
          <KitButton disabled={changed.length === 0 || saving} onClick={() => void save()}>
            {saving ? 'Saving…' : changed.length > 0 ? `Save ${changed.length} changed` : 'Saved'}
          </KitButton>
        </div>
      </header>
      {loading && <p className={styles.notice}>Loading terminal reports…</p>}
      {!termId && <p className={styles.notice}>Term details aren&apos;t loaded yet. Wait for sync to finish.</p>}
      {termId && !loading && reports.length === 0 && (
        <p className={styles.notice}>
          No terminal reports for this class and term yet. Personal development is recorded on each student&apos;s
          terminal report, so generate the terminal reports first.
        </p>
      )}
      <div className={styles.columns}>
        <section className={styles.students} aria-label="Students">
          <input
            aria-label="Search students"
            placeholder="Search students"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
          <div className={styles.chips} role="group" aria-label="Rating filter">
            {RATING_FILTERS.map(([key, label]) => (
              <button
                key={key}
                type="button"
                aria-pressed={filter === key}
                className={filter === key ? styles.chipOn : styles.chip}
                onClick={() => setFilter(key)}
              >
                {label} {counts[key]}
              </button>
            ))}
          </div>
          <div className={styles.row}>
            <input
              type="checkbox"
              aria-label="Tick every listed student"
              checked={allTicked}
              disabled={listed.length === 0}
              onChange={toggleListed}
            />
            <span>{ticked.size > 0 ? `${ticked.size} ticked` : 'Tick to rate several at once'}</span>
            <KitButton kind="ghost" onClick={() => setTicked(new Set())}>
              Clear
            </KitButton>
          </div>
          {listed.length === 0 ? (
            <p className={styles.muted}>No students match.</p>
          ) : (
            <ul className={styles.list}>
              {listed.map((student) => {
                const report = reportOf(student.id);
                const unsaved = report ? isChanged(report, savedById.get(report.id)) : false;
                const count = ratedTraitCount(report);
                return (
                  <li key={student.id} className={ticked.has(student.id) ? styles.itemOn : styles.item}>
                    <input
                      type="checkbox"
                      aria-label={`Tick ${fullName(student)}`}
                      checked={ticked.has(student.id)}
                      disabled={!report}
                      onChange={() => toggle(student.id)}
                    />
                    <button
                      type="button"
                      className={styles.studentButton}
                      disabled={!report}
                      onClick={() => setTicked(new Set([student.id]))}
                    >
                      <span className={styles.initials}>{initialsOf(student)}</span>
                      <span>
                        {titleCase(student.firstName ?? '')} {titleCase(student.lastName ?? '')}
                        <small className={styles.muted}>
                          {report ? ` ${count} of 20 rated` : ' No terminal report yet'}
                        </small>
                      </span>
                    </button>
                    {unsaved ? (
                      <span className={styles.badgeWarn}>Unsaved</span>
                    ) : report && count === 20 ? (
                      <span className={styles.badgeOk}>Done</span>
                    ) : null}
                  </li>
                );
              })}
            </ul>
          )}
        </section>
        <DevelopmentEditor
          reports={tickedReports}
          ticked={new Set(tickedReports.map((r) => r.id))}
          maxAttendance={maximumAttendance(term as { start?: string; end?: string } | null)}
          onChange={(update) => setReports((before) => update(before))}
        />
      </div>
    </div>
  );
}
