import { useMemo, useState } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useClassSubjectLabels } from '../hooks/useClassSubjectLabels';
import { useTeacherAvailabilityRecords } from '../hooks/useTeacherAvailabilityRecords';
import { useTimetablePeriods } from '../hooks/useTimetablePeriods';
import { lessonsOutsideWindows, teacherTimesOf } from '../utils/availability';
import {
  classifyPeriod,
  CONTRACTS,
  initials,
  isListedTeacher,
  listedRows,
  periodCountsText,
  rangeText,
  TEACHER_CHIPS,
  tickAll,
  tickAllLabel,
  timesSummary,
  timetableName,
  type TeacherChip,
  type TeacherRow,
} from '../utils/availabilityEditor';
import { periodRange } from '../utils/clockTime';
import { periodLabel, type TimetablePeriod } from '../utils/week';
import { TeacherAvailabilityEditor } from './TeacherAvailabilityEditor';
import styles from './Availability.module.css';

type Tab = 'teachers' | 'overview';

/** Every teacher's times, several changed in one save, and who is free in each period of the week. */
export function TeacherAvailabilityPage() {
  const online = useOnlineStatus();
  const labels = useClassSubjectLabels();
  const teachers = useLoadFromDB<Record<string, unknown> & { id: string }>({ store: 'teachers', pageSize: 1000 });
  const availability = useTeacherAvailabilityRecords();
  const { constraints, loading: periodsLoading } = useTimetablePeriods();
  const [tab, setTab] = useState<Tab>('teachers');
  const [ticked, setTicked] = useState<string[]>([]);

  const rows = useMemo<TeacherRow[]>(
    () =>
      teachers.items
        .filter(isListedTeacher)
        .map((teacher) => {
          const id = String(teacher.id);
          const record = availability.byTeacher.get(id) ?? null;
          const times = teacherTimesOf(record);
          return {
            id,
            teacher,
            name: formatPersonName(teacher) || 'Teacher',
            record,
            times,
            outside: lessonsOutsideWindows(record, times, labels),
          };
        })
        .sort((a, b) => a.name.localeCompare(b.name)),
    [teachers.items, availability.byTeacher, labels],
  );

  const loading = teachers.loading || availability.loading || periodsLoading;
  let body: React.ReactNode;
  if (loading && rows.length === 0) body = <p>Loading teachers…</p>;
  else if (constraints.length === 0)
    body = (
      <p className={styles.warning}>
        Availability is set against your timetable&apos;s periods, and none have been set up yet. Set them up under
        Timetables → Periods first. Until then every teacher can be given any period.
      </p>
    );
  else if (rows.length === 0) body = <p>No teachers yet. Add them under Staff Management.</p>;
  else if (tab === 'teachers')
    body = (
      <TeacherList
        rows={rows}
        ticked={ticked}
        setTicked={setTicked}
        constraints={constraints}
        onSaved={() => void availability.reload()}
      />
    );
  else
    body = (
      <SchoolOverview
        rows={rows}
        constraints={constraints}
        labels={labels}
        onPick={(id) => {
          setTicked([id]);
          setTab('teachers');
        }}
      />
    );

  return (
    <div className={styles.page}>
      <header>
        <h1>Teacher Availability</h1>
        <p className={styles.note}>
          When each teacher can be given lessons. Class teachers only see a teacher for periods inside their times, and
          a timetable with a lesson outside them can&apos;t be submitted.
        </p>
      </header>
      <div className={styles.tabs} role="tablist">
        {(
          [
            ['teachers', 'Teachers'],
            ['overview', 'School overview'],
          ] as const
        ).map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            className={styles.tab}
            onClick={() => setTab(key)}
          >
            {label}
          </button>
        ))}
      </div>
      {!online && (
        <p className={styles.warning}>
          You&apos;re offline. You can still see and change availability: changes are saved on this computer and sent
          when you&apos;re back online.
        </p>
      )}
      {body}
    </div>
  );
}

function TeacherList({
  rows,
  ticked,
  setTicked,
  constraints,
  onSaved,
}: {
  rows: TeacherRow[];
  ticked: string[];
  setTicked: (ids: string[]) => void;
  constraints: ReturnType<typeof useTimetablePeriods>['constraints'];
  onSaved: () => void;
}) {
  const [search, setSearch] = useState('');
  const [chip, setChip] = useState<TeacherChip>('all');
  const [contract, setContract] = useState('');
  const listed = listedRows(rows, { search, chip, contract });
  const allTicked = listed.length > 0 && listed.every((row) => ticked.includes(row.id));
  const chosen = rows.filter((row) => ticked.includes(row.id));
  const editorRows = useMemo(
    () => chosen.map((row) => ({ teacherId: row.id, name: row.name, record: row.record })),
    // The rows are rebuilt on every read; the editor restarts only when a chosen teacher's record changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [JSON.stringify(chosen.map((row) => [row.id, row.record]))],
  );
  const sources = useMemo(() => rows.map((row) => ({ teacherId: row.id, name: row.name, record: row.record })), [rows]);

  return (
    <div className={styles.columns}>
      <div className={styles.stack}>
        <input
          type="search"
          placeholder="Search teachers"
          aria-label="Search teachers"
          value={search}
          onChange={(event) => setSearch(event.target.value)}
        />
        <div className={styles.tabs} role="group" aria-label="Show">
          {TEACHER_CHIPS.map((entry) => (
            <button
              key={entry.key}
              type="button"
              className={styles.chip}
              aria-pressed={chip === entry.key}
              onClick={() => setChip(entry.key)}
            >
              {entry.label} {rows.filter(entry.keeps).length}
            </button>
          ))}
        </div>
        <select aria-label="Contract" value={contract} onChange={(event) => setContract(event.target.value)}>
          {CONTRACTS.map((entry) => (
            <option key={entry.value} value={entry.value}>
              {entry.label}
            </option>
          ))}
        </select>
        <div className={styles.row}>
          <label className={styles.row}>
            <input
              type="checkbox"
              checked={allTicked}
              disabled={listed.length === 0}
              onChange={(event) => setTicked(tickAll(ticked, listed, event.target.checked))}
            />
            {tickAllLabel(ticked.length)}
          </label>
          {ticked.length > 0 && (
            <button type="button" className={styles.link} onClick={() => setTicked([])}>
              Clear
            </button>
          )}
        </div>
        {listed.length === 0 ? (
          <p>No teachers match.</p>
        ) : (
          <ul className={styles.list} aria-label="Teachers">
            {listed.map((row) => (
              <li key={row.id} className={styles.row}>
                <input
                  type="checkbox"
                  aria-label={`Tick ${row.name}`}
                  checked={ticked.includes(row.id)}
                  onChange={() =>
                    setTicked(ticked.includes(row.id) ? ticked.filter((id) => id !== row.id) : [...ticked, row.id])
                  }
                />
                <button
                  type="button"
                  className={styles.rowButton}
                  aria-pressed={ticked.length === 1 && ticked[0] === row.id}
                  onClick={() => setTicked([row.id])}
                >
                  <span className={styles.initials}>{initials(row.teacher)}</span>
                  <span>
                    {row.name}
                    <br />
                    <small>{timesSummary(row.times)}</small>
                  </span>
                  {row.outside.length > 0 ? (
                    <span className={styles.badge} title="Lessons on approved timetables outside their times">
                      {row.outside.length} outside
                    </span>
                  ) : (
                    row.times.restricted && <span className={styles.badge}>Set</span>
                  )}
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      <section className={styles.stack} aria-label="Times">
        {chosen.length === 0 ? (
          <>
            <h2>Pick a teacher</h2>
            <p className={styles.note}>
              Click a name to see and change when they can be given lessons. Tick several to give them the same times in
              one save.
            </p>
          </>
        ) : (
          <>
            <h2>{chosen.length === 1 ? chosen[0].name : `${chosen.length} teachers`}</h2>
            {chosen.length > 1 && <p className={styles.note}>{chosen.map((row) => row.name).join(', ')}</p>}
            <TeacherAvailabilityEditor
              teachers={editorRows}
              constraints={constraints}
              copySources={sources}
              onSaved={onSaved}
            />
          </>
        )}
      </section>
    </div>
  );
}

function SchoolOverview({
  rows,
  constraints,
  labels,
  onPick,
}: {
  rows: TeacherRow[];
  constraints: ReturnType<typeof useTimetablePeriods>['constraints'];
  labels: ReturnType<typeof useClassSubjectLabels>;
  onPick: (teacherId: string) => void;
}) {
  const [chosen, setChosen] = useState<string | null>(null);
  const [open, setOpen] = useState<{ day: string; index: number } | null>(null);
  const timetable = constraints.find((c) => c.id === chosen) ?? constraints[0];
  const share = (n: number) => `${(n / Math.max(rows.length, 1)) * 100}%`;
  const openDay = open ? timetable.days.find((day) => day.day === open.day) : null;
  const openPeriod = openDay?.periods?.[open!.index] as TimetablePeriod | undefined;
  const detail = openPeriod ? classifyPeriod(rows, open!.day, openPeriod, labels) : null;

  return (
    <div className={styles.stack}>
      {constraints.length > 1 && (
        <div className={styles.tabs} role="group" aria-label="Timetables">
          {constraints.map((c) => (
            <button
              key={c.id}
              type="button"
              className={styles.chip}
              aria-pressed={c.id === timetable.id}
              onClick={() => {
                setChosen(c.id);
                setOpen(null);
              }}
            >
              {timetableName(c)}
            </button>
          ))}
        </div>
      )}
      <p className={styles.note}>
        Each period shows how many of your {rows.length} teachers are free, already teaching on an approved timetable,
        or outside their available times. Click a period to see who.
        <span className={styles.free}> Free</span>
        <span className={styles.teaching}> Teaching</span>
        <span className={styles.unavailable}> Not available</span>
      </p>
      <div className={styles.week}>
        {timetable.days.map((day) => (
          <div key={day.day} className={styles.day} role="group" aria-label={titleCase(day.day)}>
            <strong>{titleCase(day.day)}</strong>
            {(day.periods ?? []).map((period, index) => {
              const label = periodLabel(period as TimetablePeriod, index);
              if (period.fixed)
                return (
                  <div key={index} className={`${styles.period} ${styles.CLOSED}`}>
                    {label}
                  </div>
                );
              const classes = classifyPeriod(rows, day.day, period as TimetablePeriod, labels);
              return (
                <button
                  key={index}
                  type="button"
                  className={`${styles.period} ${classes.free.length === 0 ? styles.thin : ''}`}
                  data-thin={classes.free.length === 0 || undefined}
                  aria-expanded={open?.day === day.day && open.index === index}
                  onClick={() =>
                    setOpen(open?.day === day.day && open.index === index ? null : { day: day.day, index })
                  }
                >
                  <span>{label}</span>
                  <span>{rangeText(periodRange(period))}</span>
                  <span className={styles.bar} aria-hidden>
                    <span className={styles.free} style={{ width: share(classes.free.length) }} />
                    <span className={styles.teaching} style={{ width: share(classes.teaching.length) }} />
                    <span className={styles.unavailable} style={{ width: share(classes.unavailable.length) }} />
                  </span>
                  <span>{periodCountsText(classes)}</span>
                </button>
              );
            })}
          </div>
        ))}
      </div>
      {detail && openPeriod && (
        <section className={styles.stack} aria-label="Period detail">
          <strong>
            {titleCase(open!.day)} · {periodLabel(openPeriod, open!.index)}
          </strong>
          {(
            [
              ['Free', detail.free.map((row) => ({ row, note: '' }))],
              ['Teaching', detail.teaching],
              ['Not available', detail.unavailable.map((row) => ({ row, note: '' }))],
            ] as const
          ).map(([title, entries]) => (
            <div key={title}>
              <strong>
                {title} ({entries.length})
              </strong>{' '}
              {entries.length === 0
                ? 'None'
                : entries.map(({ row, note }) => (
                    <span key={row.id}>
                      <button type="button" className={styles.link} onClick={() => onPick(row.id)}>
                        {row.name}
                      </button>
                      {note && ` · ${note}`}
                    </span>
                  ))}
            </div>
          ))}
        </section>
      )}
    </div>
  );
}
