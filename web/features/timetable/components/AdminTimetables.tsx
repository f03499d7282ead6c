import { KitDialog } from '@/core/ui/compact/kit';
import { useMutation } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { titleCase } from '@/core/format/textCase';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { notify as notice, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import {
  MODIFY_TIMETABLE_CONSTRAINT,
  MODIFY_TIMETABLE_CONSTRAINTS,
  type SavedConstraint,
} from '../api/modifyTimetableConstraints';
import { useStoreWithFetch } from '../hooks/useStoreWithFetch';
import {
  addPeriod,
  addPeriodToAll,
  categoryWeek,
  missingTimeMessage,
  serialiseWeek,
  stripNulls,
  weekUnchanged,
  withCategoryWeek,
  type CategoryWeek,
} from '../utils/fixedWeek';
import {
  DRAFT_KEY,
  readApplyNow,
  readWeeks,
  removeWeeks,
  SAVED_KEY,
  writeApplyNow,
  writeWeeks,
} from '../utils/draftStorage';
import { parseConstraintDays, type TimetableDay } from '../utils/week';
import type { NamedOption } from './EventForm';
import { Period } from './Period';
import styles from './AdminTimetables.module.css';

const PAGE = 500;
const SAVED_ENFORCED = 'Periods saved. Class timetables built on them have been updated.';
const SAVED_ASKED = 'Periods saved. Class teachers have been asked to accept the changes.';
const OFFLINE = 'Could not connect to database. Check your internet connection and try again';

interface ConstraintRecord {
  id: string;
  category?: string;
  constraints?: unknown;
  updatedAt?: string;
}

const toWeeks = (records: readonly ConstraintRecord[]): CategoryWeek[] =>
  records.map((r) => ({ category: r.category ?? '', constraints: parseConstraintDays(r), updatedAt: r.updatedAt }));

const sameWeek = (a: CategoryWeek | undefined, b: CategoryWeek | undefined) =>
  JSON.stringify(a?.constraints ?? null) === JSON.stringify(b?.constraints ?? null);

/** A thrown save: the server's own message when it answered, else the connection notice. */
function saveFailureText(error: unknown): string {
  const graphQLErrors = (error as { graphQLErrors?: Array<{ message?: string }> })?.graphQLErrors;
  if (graphQLErrors?.[0]?.message) return graphQLErrors[0].message;
  return error instanceof Error && error.message ? error.message : OFFLINE;
}

/** The administrator's fixed periods: one week of periods per education-system category. */
export function AdminTimetables() {
  const school = useAppSelector((state) => state.school.school) as
    { id?: string; educationSystem?: { categories?: Array<{ name?: string }> } } | null | undefined;
  const schoolId = school?.id ?? '';
  const categories = useMemo(
    () => (school?.educationSystem?.categories ?? []).map((c) => c?.name).filter((n): n is string => !!n),
    [school],
  );
  const [category, setCategory] = useState(() => categories[0] ?? 'General');
  const notify = useNotify();
  const dispatch = useNoticeDispatch();

  const enabled = !!schoolId;
  const fetchFilters = useMemo(() => ({ school: schoolId }), [schoolId]);
  const subjects = useStoreWithFetch<NamedOption>(
    { store: 'subjects_with_assignments', pageSize: PAGE, enabled },
    fetchFilters,
  );
  const teachers = useStoreWithFetch<NamedOption>({ store: 'teachers', pageSize: PAGE, enabled }, fetchFilters);
  const stored = useStoreWithFetch<ConstraintRecord>(
    { store: 'timetable_constraints', pageSize: PAGE, enabled },
    fetchFilters,
  );
  const facilities = useStoreWithFetch<NamedOption>({ store: 'facilities', pageSize: PAGE, enabled }, fetchFilters);

  const [saved, setSaved] = useState<CategoryWeek[]>([]);
  const [working, setWorking] = useState<CategoryWeek[]>([]);
  const [week, setWeek] = useState<TimetableDay[]>(() => categoryWeek([], category));
  const [applyNow, setApplyNow] = useState(readApplyNow);
  const [draftFound, setDraftFound] = useState(() => readWeeks(DRAFT_KEY) !== null);
  const [showReuse, setShowReuse] = useState(false);
  const [saving, setSaving] = useState(false);
  const lastStored = useRef<CategoryWeek[] | null>(null);
  const state = useRef({ saved, working, category });
  state.current = { saved, working, category };

  useEffect(() => {
    if (categories.length > 0 && !categories.includes(category)) setCategory(categories[0]);
  }, [categories, category]);

  const anyLoading = teachers.loading || facilities.loading || stored.loading;
  useEffect(() => {
    dispatch(anyLoading ? setNotification(notice('loading', 'Loading...')) : resetNotification());
  }, [anyLoading, dispatch]);

  // A re-read of the stored weeks replaces only the categories whose stored copy changed and which hold
  // no unsaved edits, so a sync arriving mid-edit never throws the administrator's work away.
  useEffect(() => {
    if (stored.loading) return;
    const next = toWeeks(stored.items);
    const before = lastStored.current;
    lastStored.current = next;
    const { saved: oldSaved, working: oldWorking, category: current } = state.current;
    let nextWorking = [...oldWorking];
    for (const entry of next) {
      const previous = before?.find((e) => e.category === entry.category);
      if (before && sameWeek(previous, entry)) continue;
      const edited = oldWorking.find((e) => e.category === entry.category);
      const hasEdits =
        edited &&
        !sameWeek(
          edited,
          oldSaved.find((e) => e.category === entry.category),
        );
      if (hasEdits) continue;
      nextWorking = withCategoryWeek(nextWorking, entry.category, entry.constraints);
      if (entry.category === current) setWeek(categoryWeek(next, current));
    }
    if (!before && !next.some((e) => e.category === current)) setWeek(categoryWeek(nextWorking, current));
    setSaved(next);
    setWorking(nextWorking);
  }, [stored.items, stored.loading]);

  const updateTimetables = useCallback(
    (nextWeek: TimetableDay[]) => {
      setWeek(nextWeek);
      setWorking((list) => {
        const next = withCategoryWeek(list, category, nextWeek);
        writeWeeks(DRAFT_KEY, next);
        return next;
      });
    },
    [category],
  );

  const loadDraft = () => {
    const draft = readWeeks(DRAFT_KEY) ?? [];
    setWorking(draft);
    setSaved(draft);
    setWeek(categoryWeek(draft, category));
    setDraftFound(false);
    notify('info', 'Draft loaded successfully');
  };
  const discardDraft = () => {
    removeWeeks(DRAFT_KEY);
    setDraftFound(false);
    notify('info', 'Draft discarded successfully');
  };

  const [modifyOne] = useMutation(MODIFY_TIMETABLE_CONSTRAINT);
  const [modifyAll] = useMutation(MODIFY_TIMETABLE_CONSTRAINTS);

  const baselineOf = (list: CategoryWeek[] | null, name: string) => list?.find((e) => e.category === name)?.constraints;

  /** Runs one save with its loading notice; a refusal or a failed connection keeps the editor and the draft. */
  const send = async (save: () => Promise<void>) => {
    setSaving(true);
    dispatch(setNotification(notice('loading', 'Saving...')));
    try {
      await save();
      notify('success', applyNow ? SAVED_ENFORCED : SAVED_ASKED);
    } catch (error) {
      notify('error', saveFailureText(error));
    } finally {
      setSaving(false);
    }
  };

  const saveCategory = async () => {
    const baseline = readWeeks(SAVED_KEY);
    if (weekUnchanged(week, baselineOf(baseline, category))) {
      removeWeeks(DRAFT_KEY);
      notify('success', 'No changes made to this timetable');
      return;
    }
    const missing = missingTimeMessage(week);
    if (missing) {
      notify('error', missing);
      return;
    }
    await send(async () => {
      const constraints = stripNulls(serialiseWeek(week)) as TimetableDay[];
      const answer = await modifyOne({
        variables: { input: { school: schoolId, constraints, category, enforce: applyNow } },
      });
      const result = answer.data?.modifyTimetableConstraint as SavedConstraint;
      const nextWeek = result.constraints;
      setWeek(nextWeek);
      const nextWorking = withCategoryWeek(working, category, nextWeek);
      writeWeeks(DRAFT_KEY, nextWorking);
      setWorking(nextWorking);
      setSaved(nextWorking);
      const list = (baseline ?? []).filter((e) => e.category !== category);
      writeWeeks(SAVED_KEY, [...list, { ...result }]);
    });
  };

  const saveAll = async () => {
    const baseline = readWeeks(SAVED_KEY);
    const changed = working.filter(
      (entry) =>
        entry.constraints?.length > 0 && !weekUnchanged(entry.constraints, baselineOf(baseline, entry.category)),
    );
    if (changed.length === 0) {
      removeWeeks(DRAFT_KEY);
      notify('success', 'No changes made to constraints');
      return;
    }
    for (const entry of changed) {
      const missing = missingTimeMessage(entry.constraints, entry.category);
      if (missing) {
        notify('error', missing);
        return;
      }
    }
    await send(async () => {
      const constraints = changed.map((entry) => ({
        category: entry.category,
        constraints: stripNulls(serialiseWeek(entry.constraints)) as TimetableDay[],
      }));
      const answer = await modifyAll({ variables: { input: { school: schoolId, enforce: applyNow, constraints } } });
      const result = (answer.data?.modifyTimetableConstraints ?? []) as SavedConstraint[];
      removeWeeks(DRAFT_KEY);
      setSaved(result);
      setWorking(result);
      setWeek(categoryWeek(result, category));
      writeWeeks(SAVED_KEY, result);
    });
  };

  const reset = () => {
    setWeek(categoryWeek(saved, category));
    notify('success', 'Changes reset');
  };

  const selectCategory = (next: string) => {
    setCategory(next);
    setWeek(categoryWeek(working, next));
  };

  const reusable = working.filter((e) => e.category !== category && e.constraints?.length > 0);
  const longest = Math.max(0, ...week.map((day) => day.periods.length));
  const teacherList = teachers.items;
  const facilityList = facilities.items;
  const subjectList = subjects.items;

  return (
    <div className={styles.page}>
      {draftFound && (
        // A question to answer: Escape leaves it open.
        <KitDialog role="alertdialog" label="Draft found" className={styles.prompt} onClose={() => {}}>
          <p>Found a draft in your storage. Do you want to load it?</p>
          <button type="button" className={styles.primary} onClick={loadDraft}>
            Load draft
          </button>
          <button type="button" onClick={discardDraft}>
            Discard draft
          </button>
        </KitDialog>
      )}
      <div className={styles.toolbar}>
        <label title="Select the category for which you want to edit the fixed periods.">
          Select Category
          <select value={category} onChange={(e) => selectCategory(e.target.value)}>
            {(categories.length > 0 ? categories : ['General']).map((name) => (
              <option key={name} value={name}>
                {titleCase(name)}
              </option>
            ))}
          </select>
        </label>
        <label title="Class timetables keep their lessons either way. A lesson is only removed when its period is removed or becomes a fixed period.">
          When I save changes
          <select
            value={String(applyNow)}
            onChange={(e) => {
              const next = e.target.value === 'true';
              setApplyNow(next);
              writeApplyNow(next);
            }}
          >
            <option value="false">Ask each class teacher to accept them</option>
            <option value="true">Update class timetables straight away</option>
          </select>
        </label>
        <button type="button" onClick={() => setShowReuse(true)}>
          Reuse periods from other categories
        </button>
        <button type="button" onClick={reset}>
          Reset
        </button>
        <button type="button" className={styles.primary} disabled={saving} onClick={() => void saveCategory()}>
          Save Category
        </button>
        <button type="button" className={styles.primary} disabled={saving} onClick={() => void saveAll()}>
          Save All
        </button>
      </div>
      <p className={styles.info}>
        Fixed periods are periods that are set for all classes in the school. They are usually used for assembly, lunch,
        and other school-wide activities.
      </p>
      <p className={styles.info}>
        {`You are currently editing the ${titleCase(category)} category. You can add fixed periods for each day of the week. Each day can have multiple periods, and each period can have multiple events.`}
      </p>
      {showReuse && (
        <KitDialog label="Timetable Constraints" className={styles.prompt} onClose={() => setShowReuse(false)}>
          <h3>Timetable Constraints</h3>
          <p>Select a timetable constraint to copy its periods into the editor.</p>
          {reusable.length === 0 ? (
            <p>No constraints available. Please create a timetable constraint first.</p>
          ) : (
            <table>
              <thead>
                <tr>
                  <th>Category</th>
                  <th>Date Modified</th>
                </tr>
              </thead>
              <tbody>
                {reusable.map((entry) => (
                  <tr
                    key={entry.category}
                    onClick={() => {
                      updateTimetables(structuredClone(entry.constraints));
                      setShowReuse(false);
                    }}
                  >
                    <td>{titleCase(entry.category)}</td>
                    <td>
                      {entry.updatedAt
                        ? `${new Date(entry.updatedAt).toDateString()} ${new Date(entry.updatedAt).toLocaleTimeString()}`
                        : ''}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          <button type="button" onClick={() => setShowReuse(false)}>
            Close
          </button>
        </KitDialog>
      )}
      <div className={styles.grid}>
        <div className={styles.column}>
          <div className={styles.head}>.</div>
          {Array.from({ length: longest }, (_, i) => (
            <div key={i} className={styles.period}>
              <div className={styles.cell}>Period</div>
              <div className={styles.cell}>Time</div>
              <div className={styles.cell}>Event</div>
            </div>
          ))}
          <button type="button" onClick={() => updateTimetables(addPeriodToAll(week))}>
            Add to all
          </button>
        </div>
        {week.map((day, dayIndex) => (
          <div key={day.day} className={styles.column}>
            <div className={styles.head}>{titleCase(day.day)}</div>
            {day.periods.map((period, periodIndex) => (
              <Period
                key={periodIndex}
                period={period}
                dayIndex={dayIndex}
                periodIndex={periodIndex}
                updateTimetables={updateTimetables}
                timeTable={week}
                teachers={teacherList}
                facilities={facilityList}
                subjects={subjectList}
              />
            ))}
            <button type="button" onClick={() => updateTimetables(addPeriod(week, dayIndex))}>
              {`Add to ${titleCase(day.day)}`}
            </button>
          </div>
        ))}
      </div>
    </div>
  );
}
