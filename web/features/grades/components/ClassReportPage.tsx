import { Fragment, useMemo, useState, type ReactNode } from 'react';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { useAdminClassContext, type useTeacherClass } from '@/features/structure';
import { studentsMatching } from '../utils/classReports';
import { ClassReportStats, ClassReportTable, DeleteReportPrompt, StudentSearch } from './ClassReportParts';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;
type ClassContext = ReturnType<typeof useTeacherClass>;

/** What a student's card and list row may do with the student's report. */
export interface ClassReportActions<Report> {
  canChangeAcknowledged: boolean;
  generatingId: string | null;
  savingId: string | null;
  deletingId: string | null;
  onGenerate: (student: Rec) => void;
  onEdit: (student: Rec, report: Report | null) => void;
  onPrint: (report: Report) => void;
  onDelete: (report: Report) => void;
}

/** The reports and steps of one kind of class report, as its hook gives them. */
export interface ClassReportData<Report> {
  reports: ReadonlyArray<Report>;
  reportByStudent: ReadonlyMap<string, Report>;
  fetching: boolean;
  generatingAll: boolean;
  generatingId: string | null;
  savingId: string | null;
  deletingId: string | null;
  onGenerate: (student: Rec) => Promise<unknown>;
  onGenerateAll: () => Promise<unknown>;
  onDelete: (report: Report) => Promise<unknown>;
  refresh: () => Promise<unknown>;
}

/** Where the kinds of class report differ: their title, period, texts, card, list column and delete question. */
export interface ClassReportVariant<Report> {
  title: string;
  /** The term the header names. */
  headerTerm: { name?: string | null } | null | undefined;
  /** The period's own controls at the head of the toolbar (the week's arrows, the term's select). */
  period: ReactNode;
  refreshTitle: string;
  fetchingLabel: ReactNode;
  /** Shows "Loading reports…" above the students while the period's reports are read. */
  loading?: boolean;
  /** A student's key in the lists and in `reportByStudent`. */
  studentKey: (student: Rec) => string;
  onEdit: (student: Rec, report: Report | null) => void;
  onPrint: (report: Report) => void;
  card: (student: Rec, report: Report | null, actions: ClassReportActions<Report>) => ReactNode;
  attendancePercent: (report: Report) => number;
  /** The list view's own column: its head, its cell (a whole `td`) and the row's buttons. */
  column: string;
  cell: (report: Report | null) => ReactNode;
  rowActions: (student: Rec, report: Report | null, actions: ClassReportActions<Report>) => ReactNode;
  /** The student whose report is asked about, from the class or else the report. */
  studentOf: (report: Report) => Rec | null;
  deleteQuestion: (student: Rec | null) => ReactNode;
}

/**
 * A class's report tab of one kind: the header with "Auto-Generate All", the period and search toolbar,
 * the class's counts, each student's card or row, and the question before a report is deleted.
 */
export function ClassReportPage<Report extends { id: string; status?: string | null }>({
  context,
  page,
  variant,
  editor,
}: {
  context: ClassContext;
  page: ClassReportData<Report>;
  variant: ClassReportVariant<Report>;
  /** The open report form, shown instead of the tab; the tab's view, search and question wait behind it. */
  editor: ReactNode;
}) {
  const canChangeAcknowledged = useAdminClassContext() !== null;
  const { classSection, students } = context;
  // The class not read yet has no students to count: say so rather than "0 of 0".
  const waiting = context.loading && students.length === 0;
  const [view, setView] = useState<ListView>('grid');
  const [search, setSearch] = useState('');
  const [confirming, setConfirming] = useState<Report | null>(null);
  const shown = useMemo(() => studentsMatching(students, search), [search, students]);
  const { studentKey } = variant;
  const reportOf = (student: Rec) => page.reportByStudent.get(studentKey(student)) ?? null;

  const actions: ClassReportActions<Report> = {
    canChangeAcknowledged,
    generatingId: page.generatingId,
    savingId: page.savingId,
    deletingId: page.deletingId,
    onGenerate: (student) => void page.onGenerate(student),
    onEdit: variant.onEdit,
    onPrint: variant.onPrint,
    onDelete: (report) => setConfirming(report),
  };

  if (editor) return editor;
  return (
    <div className={styles.page}>
      <Header
        title={variant.title}
        clxName={String(classSection?.class?.name ?? '')}
        classSection={String(classSection?.section ?? '')}
        term={variant.headerTerm}
        isOnline={context.isOnline}
        view={view}
        setView={setView}
        onClick={() => void page.onGenerateAll()}
        buttonText={page.generatingAll ? 'Generating…' : 'Auto-Generate All'}
        disabled={page.generatingAll}
      />
      <div className={styles.toolbar}>
        {variant.period}
        <button
          type="button"
          title={context.isOnline ? variant.refreshTitle : 'Offline'}
          disabled={page.fetching || !context.isOnline}
          onClick={() => void page.refresh()}
        >
          {page.fetching ? variant.fetchingLabel : 'Refresh'}
        </button>
        <StudentSearch
          search={search}
          onSearch={setSearch}
          shown={shown.length}
          total={students.length}
          waiting={waiting}
        />
      </div>
      <ClassReportStats students={students.length} reports={page.reports} waiting={waiting} />
      {variant.loading && <p className={styles.muted}>Loading reports…</p>}
      {view === 'grid' ? (
        <div className={styles.grid}>
          {shown.map((student) => (
            <Fragment key={studentKey(student)}>{variant.card(student, reportOf(student), actions)}</Fragment>
          ))}
        </div>
      ) : (
        <ClassReportTable<Report>
          students={shown}
          reportOf={reportOf}
          keyOf={studentKey}
          attendancePercent={variant.attendancePercent}
          column={variant.column}
          cell={variant.cell}
          actions={(student, report) => variant.rowActions(student, report, actions)}
        />
      )}
      {confirming && (
        <DeleteReportPrompt
          deleting={page.deletingId !== null}
          onCancel={() => setConfirming(null)}
          onDelete={() => void page.onDelete(confirming).finally(() => setConfirming(null))}
        >
          {variant.deleteQuestion(variant.studentOf(confirming))}
        </DeleteReportPrompt>
      )}
    </div>
  );
}
