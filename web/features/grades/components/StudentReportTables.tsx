import { useApolloClient, type TypedDocumentNode } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useAppDispatch } from '@/core/app/store/hooks';
import { KitButton, KitModal } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
import { ComponentTable } from '@/features/exams';
import { GET_MID_TERM_REPORTS } from '../api/midTermReports';
import { GET_TERMINAL_REPORTS } from '../api/terminalReports';
import { classSectionLabel } from '../utils/readOnlyReports';
import { DisciplinaryRecordsView } from './DisciplinaryRecordsView';
import { MidTermReportDetail } from './MidTermReportsView';
import styles from './StudentReportTabs.module.css';

type Rec = Record<string, unknown>;
type ItemsQuery = TypedDocumentNode<Record<string, { items: unknown[] } | null>, { input: { student: string } }>;
const rec = (value: unknown): Rec => (value && typeof value === 'object' ? (value as Rec) : {});

/** The student's reports of one kind from the server, with the loading and error notices. */
function useStudentReports(query: ItemsQuery, field: string, kind: string): Rec[] {
  const { id = '' } = useParams();
  const client = useApolloClient();
  const notify = useNotify();
  const dispatch = useAppDispatch();
  const [items, setItems] = useState<Rec[]>([]);
  useEffect(() => {
    let current = true;
    notify('loading', `Loading ${kind} reports...`);
    client
      .query({ query, variables: { input: { student: id } } })
      .then(({ data }) => {
        if (!current) return;
        dispatch(resetNotification());
        setItems((data?.[field]?.items ?? []) as Rec[]);
      })
      .catch((error: unknown) => {
        if (!current) return;
        const message = error instanceof Error ? error.message : '';
        console.error('An error occurred:', message);
        notify('error', message || 'Something went wrong');
      });
    return () => {
      current = false;
    };
  }, [client, dispatch, field, id, kind, notify, query]);
  return items;
}

function ReportsTable({
  reports,
  sessionOf,
  onView,
}: {
  reports: Rec[];
  sessionOf: (report: Rec) => unknown;
  onView: (report: Rec) => void;
}) {
  const rows = reports.map((report, i) => (
    <tr key={String(report.id)}>
      <td>{i + 1}</td>
      <td>{classSectionLabel(rec(report.class))}</td>
      <td>{String(rec(report.term).name ?? '')}</td>
      <td>{String(sessionOf(report) ?? '')}</td>
      <td>
        <KitButton kind="ghost" onClick={() => onView(report)}>
          View
        </KitButton>
      </td>
    </tr>
  ));
  return <ComponentTable data={{ content: [{ label: ['#', 'Class', 'Term', 'Session', 'Action'], rows }] }} />;
}

/** The administrator's student page: the student's mid-term reports, each opened in a dialog. */
export function StudentMidTermReports() {
  const reports = useStudentReports(GET_MID_TERM_REPORTS as unknown as ItemsQuery, 'midTermReports', 'midTerm');
  const [open, setOpen] = useState<Rec | null>(null);
  return (
    <div className={styles.page}>
      <ReportsTable reports={reports} sessionOf={(r) => rec(rec(r.term).session).year} onView={setOpen} />
      {open && (
        <KitModal title="Mid-term report" onClose={() => setOpen(null)}>
          <MidTermReportDetail report={open} showStudent />
        </KitModal>
      )}
    </div>
  );
}

/** The administrator's student page: the student's terminal reports, each opening its report card. */
export function StudentTerminalReports() {
  const navigate = useNavigate();
  const reports = useStudentReports(GET_TERMINAL_REPORTS as unknown as ItemsQuery, 'terminalReports', 'terminal');
  return (
    <div className={styles.page}>
      <ReportsTable
        reports={reports}
        sessionOf={(r) => rec(r.session).year}
        onView={(r) => navigate(adminLinks.terminalReport(String(r.id)))}
      />
    </div>
  );
}

/** The administrator's student page: the student's disciplinary records, online or from this computer. */
export function StudentDisciplinaryRecords() {
  const { id = '' } = useParams();
  return (
    <div className={styles.page}>
      <DisciplinaryRecordsView studentId={id} showStudent={false} />
    </div>
  );
}
