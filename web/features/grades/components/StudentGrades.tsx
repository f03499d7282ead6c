/** The administrator's "grades" page of one student: every grade record, filtered, sorted and exported. */
import { gradeTone, type GradeSystem } from '@qen/contract';
import { useMemo, useState, type ReactNode } from 'react';
import { useParams } from 'react-router-dom';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton, KitField, KitInput, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { toCsv } from '@/core/ui/csv/csv';
import { Spinner } from '@/core/ui/kit/Spinner';
import { downloadCsv } from '@/features/csv';
import { useGradeSystem } from '../hooks/useGradeSystem';
import { useStudentGradeRecords } from '../hooks/useStudentGradeRecords';
import {
  anyFilterSet,
  byId,
  DEFAULT_SORT,
  distinctChoices,
  filterGradeRows,
  GRADE_CSV_COLUMNS,
  GRADE_CSV_FILE,
  gradeCsvRows,
  gradeRowOf,
  gradeSummary,
  letterChoices,
  NO_FILTERS,
  NO_VALUE,
  nextSort,
  REVIEW_LABELS,
  reviewLabel,
  sessionChoices,
  sortGradeRows,
  termChoices,
  type GradeFilters,
  type GradeRow,
  type GradeSort,
  type GradeSortColumn,
} from '../utils/studentGrades';
import styles from './StudentGrades.module.css';

type Rec = Record<string, unknown>;

/** Rows shown at first and added by each "Show more". */
export const GRADE_PAGE_ROWS = 100;

const TIME = new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit' });
const DAY = new Intl.DateTimeFormat(undefined, { day: 'numeric', month: 'short', year: 'numeric' });
const cx = (...names: Array<string | false | undefined>) => names.filter(Boolean).join(' ');
const orDash = (value: number | string | null | undefined) =>
  value === null || value === undefined || value === '' ? NO_VALUE : value;

function LetterChip({ letter, system }: { letter: string | null; system: GradeSystem }) {
  if (!letter) return <>{NO_VALUE}</>;
  const tone = gradeTone(letter, system);
  return <span className={cx(styles.letter, tone && styles[`tone-${tone}`])}>{letter}</span>;
}

const COLUMNS: ReadonlyArray<[GradeSortColumn, (row: GradeRow, system: GradeSystem) => ReactNode]> = [
  [
    'Date',
    (row) =>
      row.time ? (
        <>
          {DAY.format(row.time)}
          <span className={styles.sub}>{TIME.format(row.time)}</span>
        </>
      ) : (
        NO_VALUE
      ),
  ],
  ['Subject', (row) => row.subject],
  [
    'Assessment',
    (row) => {
      const below = [row.paper, row.weight !== null ? `${row.weight}% of term` : ''].filter(Boolean).join(' · ');
      return (
        <>
          {row.assessment}
          {below && <span className={styles.sub}>{below}</span>}
        </>
      );
    },
  ],
  [
    'Session / Term',
    (row) => (
      <>
        {row.termName || NO_VALUE}
        {row.sessionYear && <span className={styles.sub}>{row.sessionYear}</span>}
      </>
    ),
  ],
  ['Score', (row) => (row.score === null ? NO_VALUE : row.outOf === null ? row.score : `${row.score} / ${row.outOf}`)],
  ['%', (row) => (row.percentage === null ? NO_VALUE : `${row.percentage}%`)],
  ['Grade', (row, system) => <LetterChip letter={row.letter} system={system} />],
  ['Questions', (row) => orDash(row.questions)],
  ['Attempts', (row) => orDash(row.attempts)],
  [
    'Review',
    (row) => {
      const below = [row.aiUsed ? 'AI marked' : '', row.regradedAt ? `Regraded ${formatDate(row.regradedAt)}` : '']
        .filter(Boolean)
        .join(' · ');
      return (
        <>
          <span className={styles.pill}>{reviewLabel(row.review)}</span>
          {below && <span className={styles.sub}>{below}</span>}
        </>
      );
    },
  ],
  [
    'Comment',
    (row) =>
      row.comment ? (
        <span className={styles.comment} title={row.comment}>
          {row.comment}
        </span>
      ) : (
        NO_VALUE
      ),
  ],
];

function GradeTable({
  rows,
  sort,
  onSort,
  system,
}: {
  rows: readonly GradeRow[];
  sort: GradeSort;
  onSort: (column: GradeSortColumn) => void;
  system: GradeSystem;
}) {
  return (
    <table className={styles.table} aria-label="Grades">
      <thead>
        <tr>
          {COLUMNS.map(([head]) => (
            <th
              key={head}
              aria-sort={sort.column === head ? (sort.descending ? 'descending' : 'ascending') : undefined}
            >
              <button type="button" className={styles.sortButton} onClick={() => onSort(head)}>
                {head}
              </button>
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <tr key={row.id}>
            {COLUMNS.map(([head, cell]) => (
              <td key={head}>{cell(row, system)}</td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Figure({ name, value }: { name: string; value: ReactNode }) {
  return (
    <div className={styles.figure}>
      <span className={styles.figureValue}>{value}</span>
      <span className={styles.figureName}>{name}</span>
    </div>
  );
}

export function StudentGrades() {
  const { id = '' } = useParams();
  if (!id) return <p className={styles.notice}>No student selected.</p>;
  return <StudentGradesPage studentId={id} />;
}

function StudentGradesPage({ studentId }: { studentId: string }) {
  const system = useGradeSystem();
  const { grades, gradesPending, terms, sessions, termsById, sessionsById } = useStudentGradeRecords(studentId);
  const cass = useLoadFromDB<Rec>({ store: 'cass', pageSize: 5000 });
  const cassById = useMemo(() => byId(cass.items), [cass.items]);
  const [filters, setFilters] = useState<GradeFilters>(NO_FILTERS);
  const [sort, setSort] = useState<GradeSort>(DEFAULT_SORT);
  const [shown, setShown] = useState(GRADE_PAGE_ROWS);

  const rows = useMemo(
    () => grades.map((record) => gradeRowOf(record, { termsById, sessionsById, cassById, gradeSystem: system })),
    [grades, termsById, sessionsById, cassById, system],
  );
  const filtered = useMemo(() => sortGradeRows(filterGradeRows(rows, filters), sort), [rows, filters, sort]);
  const filtering = anyFilterSet(filters);
  const summary = gradeSummary(filtered, rows.length, filtering);

  const setFilter = (name: keyof GradeFilters, value: string) => {
    setFilters((current) => ({ ...current, [name]: value, ...(name === 'session' ? { term: '' } : {}) }));
    setShown(GRADE_PAGE_ROWS);
  };
  const onSort = (column: GradeSortColumn) => {
    setSort((current) => nextSort(current, column));
    setShown(GRADE_PAGE_ROWS);
  };
  const exportCsv = () => downloadCsv(toCsv(GRADE_CSV_COLUMNS, gradeCsvRows(filtered)), GRADE_CSV_FILE);

  const select = (
    name: keyof GradeFilters,
    label: string,
    placeholder: string,
    options: ReadonlyArray<[string, string]>,
    disabled = false,
  ) => (
    <KitField label={label}>
      <KitSelect
        value={filters[name]}
        placeholder={placeholder}
        options={options}
        disabled={disabled}
        onChange={(event) => setFilter(name, event.target.value)}
      />
    </KitField>
  );
  const pair = (values: string[]) => values.map((v): [string, string] => [v, v]);

  let body: ReactNode;
  if (gradesPending) body = <Spinner message="Loading grades…" />;
  else if (rows.length === 0)
    body = <p className={styles.notice}>No grades have been recorded for this student yet.</p>;
  else if (filtered.length === 0) body = <p className={styles.notice}>No grades match these filters.</p>;
  else
    body = (
      <>
        <GradeTable rows={filtered.slice(0, shown)} sort={sort} onSort={onSort} system={system} />
        {filtered.length > shown && (
          <KitButton kind="ghost" onClick={() => setShown((n) => n + GRADE_PAGE_ROWS)}>
            {`Show more (${filtered.length - shown} left)`}
          </KitButton>
        )}
      </>
    );

  return (
    <KitPage
      title="Grades"
      actions={
        <>
          {filtering && (
            <KitButton
              kind="ghost"
              onClick={() => {
                setFilters(NO_FILTERS);
                setShown(GRADE_PAGE_ROWS);
              }}
            >
              Clear filters
            </KitButton>
          )}
          <KitButton onClick={exportCsv} disabled={filtered.length === 0}>
            CSV
          </KitButton>
        </>
      }
    >
      <div className={styles.figures}>
        <Figure name={summary.countLabel} value={summary.count} />
        <Figure name="Average" value={summary.average} />
        <Figure name="Highest" value={summary.highest} />
        <Figure name="Lowest" value={summary.lowest} />
      </div>
      <div className={styles.filters}>
        <KitField label="Search">
          <KitInput
            value={filters.search}
            placeholder="Subject, assessment or comment"
            onChange={(event) => setFilter('search', event.target.value)}
          />
        </KitField>
        {select(
          'session',
          'Session',
          'All sessions',
          sessionChoices(sessions, rows).map((c) => [c.value, c.label]),
        )}
        {select(
          'term',
          'Term',
          filters.session ? 'All terms' : 'Choose a session first',
          termChoices(filters.session, terms, sessionsById, rows).map((c) => [c.value, c.label]),
          !filters.session,
        )}
        {select('subject', 'Subject', 'All subjects', pair(distinctChoices(rows, 'subject')))}
        {select('assessment', 'Assessment', 'All assessments', pair(distinctChoices(rows, 'assessment')))}
        {select('review', 'Review', 'Any status', Object.entries(REVIEW_LABELS))}
        {select('letter', 'Grade', 'Any grade', pair(letterChoices(system)))}
        <KitField label="From">
          <KitInput
            type="date"
            value={filters.from}
            max={filters.to || undefined}
            onChange={(event) => setFilter('from', event.target.value)}
          />
        </KitField>
        <KitField label="To">
          <KitInput
            type="date"
            value={filters.to}
            min={filters.from || undefined}
            onChange={(event) => setFilter('to', event.target.value)}
          />
        </KitField>
      </div>
      {body}
    </KitPage>
  );
}
