import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useOverrideReason } from '@/features/exams';
import { ACKNOWLEDGE_TERMINAL_REPORT, REVIEW_TERMINAL_REPORT, SUBMIT_TERMINAL_REPORT } from '../api/terminalReports';
import { useReportAdminList, type AdminReport } from '../hooks/useReportAdminList';
import { useTerminalPublishing } from '../hooks/useTerminalPublishing';
import {
  classAverageLine,
  classTermPairs,
  confirmMissingScores,
  previousTermLine,
  publishAllQuestion,
  publishInTurn,
  terminalAttendanceLine,
} from '../utils/reportAdministration';
import { describeNotEntered, type NotEnteredItem } from '../utils/terminalReport';
import { titleCase } from '@/core/format/textCase';
import { CheckResultsDialog } from './CheckResultsDialog';
import { GenerateReportsDialog } from './GenerateReportsDialog';
import { ParentSignals } from './ParentSignals';
import {
  classAndTerm,
  keepAnswered,
  rec,
  ReportCard,
  ReportFilters,
  StatusActions,
  useReportStep,
} from './ReportAdminParts';
import styles from './ReportAdmin.module.css';

type Rec = Record<string, unknown>;
const list = (value: unknown): Rec[] => (Array.isArray(value) ? (value as Rec[]) : []);
const caps = (value: unknown) =>
  titleCase(
    String(value ?? '')
      .replace(/_/g, ' ')
      .toLowerCase(),
  );
const PUBLISHED = new Set(['REVIEWED', 'ACKNOWLEDGED']);
const SEVERITY_TONE: Record<string, 'muted' | 'warn' | 'bad'> = { MODERATE: 'warn', MAJOR: 'bad', SEVERE: 'bad' };

/** The school's terminal reports: generation, steps, publishing with its checks, and parents' reach. */
export function AdminTerminalReports() {
  const client = useApolloClient();
  const notify = useNotify();
  const reports = useReportAdminList('terminal_reports_with_details');
  const publishing = useTerminalPublishing(reports.items);
  const { withOverride, sharedOverride, dialog } = useOverrideReason();
  const [generating, setGenerating] = useState(false);
  const [busy, setBusy] = useState(false);
  const [pairKey, setPairKey] = useState('');
  const [checking, setChecking] = useState<ReturnType<typeof classTermPairs>[number] | null>(null);
  const [signalsOf, setSignalsOf] = useState<string | null>(null);

  const submitted = reports.items.filter((r) => r.status === 'SUBMITTED');
  const pairs = classTermPairs(reports.items);
  const askPublishAnyway = (message: string) =>
    confirmDialog(message, { confirmLabel: 'Publish anyway', cancelLabel: 'Cancel' });

  /** Sends the review of one report through the given override wrapper; keeps the answer locally. */
  const review = async (id: string, wrap: typeof withOverride) => {
    const answer = await wrap((overrideReason) =>
      client.mutate({
        mutation: REVIEW_TERMINAL_REPORT,
        variables: overrideReason ? { id, overrideReason } : { id },
      }),
    );
    await keepAnswered('terminal_reports', answer.data);
  };

  const reviewOne = async (report: AdminReport) => {
    if (!(await confirmMissingScores([report], publishing.notEntered, publishing.publishRule, askPublishAnyway)))
      return;
    try {
      await review(report.id, withOverride);
      notify('success', 'Report reviewed');
      await reports.reload();
    } catch (error) {
      notify('error', errorText(error, 'Something went wrong.'));
    }
  };

  const publishAll = async () => {
    if (submitted.length === 0 || busy) return;
    if (!(await confirmDialog(publishAllQuestion(submitted.length), { confirmLabel: 'Publish' }))) return;
    if (!(await confirmMissingScores(submitted, publishing.notEntered, publishing.publishRule, askPublishAnyway)))
      return;
    setBusy(true);
    try {
      const wrap = sharedOverride(submitted.length);
      const outcome = await publishInTurn(submitted, (id) => review(id, wrap));
      notify(outcome.kind, outcome.message);
      await reports.reload();
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Terminal reports</h1>
          <p className={styles.muted}>End-of-term reports, stats, and disciplinary history</p>
        </div>
        <KitButton onClick={() => setGenerating(true)}>Generate</KitButton>
      </header>
      <ReportFilters list={reports}>
        {submitted.length > 0 && (
          <KitButton onClick={() => void publishAll()} disabled={busy}>
            {busy ? 'Publishing…' : `Publish all submitted (${submitted.length})`}
          </KitButton>
        )}
        {publishing.resultsChecks && reports.items.length > 0 && (
          <>
            <select aria-label="Check results for…" value={pairKey} onChange={(e) => setPairKey(e.target.value)}>
              <option value="">Check results for…</option>
              {pairs.map((p) => (
                <option key={p.key} value={p.key}>
                  {p.label}
                </option>
              ))}
            </select>
            <KitButton
              kind="ghost"
              disabled={!pairKey}
              onClick={() => setChecking(pairs.find((p) => p.key === pairKey) ?? null)}
            >
              Check results
            </KitButton>
          </>
        )}
      </ReportFilters>
      {reports.loading && reports.items.length === 0 ? (
        <Spinner message="Loading terminal reports…" />
      ) : reports.items.length === 0 ? (
        <p>No terminal reports yet — generate some above.</p>
      ) : (
        reports.items.map((report) => (
          <TerminalCard
            key={report.id}
            report={report}
            notEntered={PUBLISHED.has(String(report.status)) ? [] : (publishing.notEntered.get(report.id) ?? [])}
            reload={reports.reload}
            onReview={() => void reviewOne(report)}
            onSignals={publishing.parentsReach ? () => setSignalsOf(report.id) : null}
          />
        ))
      )}
      {generating && (
        <GenerateReportsDialog
          kind="terminal"
          classChoices={reports.classChoices}
          onClose={() => setGenerating(false)}
          onGenerated={() => void reports.fetchFromServer()}
        />
      )}
      {checking && (
        <CheckResultsDialog
          classSectionId={checking.classSectionId}
          termId={checking.termId}
          classLabel={checking.classLabel}
          termName={checking.termName}
          onClose={() => setChecking(null)}
        />
      )}
      {signalsOf && <ParentSignals kind="TERMINAL_REPORT" id={signalsOf} onClose={() => setSignalsOf(null)} />}
      {dialog}
    </div>
  );
}

function TerminalCard({
  report,
  notEntered,
  reload,
  onReview,
  onSignals,
}: {
  report: AdminReport;
  notEntered: readonly NotEnteredItem[];
  reload: () => unknown;
  onReview: () => void;
  onSignals: (() => void) | null;
}) {
  const client = useApolloClient();
  const navigate = useNavigate();
  const step = useReportStep('terminal_reports', reload);
  const id = report.id;
  const missing = describeNotEntered(notEntered);
  const disciplinary = Number(report.disciplinaryRecordCount ?? 0);
  const position = report.position ? ` · Position ${String(report.position)}` : '';
  const subjects = list(report.academicProgress);
  const stats = rec(report.stats);
  const attendance = terminalAttendanceLine(report.attendanceSummary ?? report.attendance);
  return (
    <ReportCard
      report={report}
      subtitle={`${classAndTerm(report)}${position}`}
      right={
        <>
          {notEntered.length > 0 && (
            <span className={styles.flag} title={`Not entered: ${missing}`}>
              {notEntered.length} not entered
            </span>
          )}
          {disciplinary > 0 && (
            <span className={styles.flag} title="Disciplinary records">
              ⚑ {disciplinary}
            </span>
          )}
        </>
      }
    >
      {notEntered.length > 0 && <p>Scores not entered: {missing}.</p>}
      {subjects.length === 0 ? (
        <p className={styles.muted}>No subject grades recorded yet</p>
      ) : (
        subjects.map((subject, i) => {
          const previous = previousTermLine(subject);
          const classLine = classAverageLine(subject);
          const average = typeof subject.cumulativeAverage === 'number' ? `${subject.cumulativeAverage}%` : '—';
          return (
            <div key={String(subject.subjectName ?? i)} className={styles.subject}>
              <div>
                <span className={styles.subjectName}>{String(subject.subjectName ?? '')}</span> {average}
                {subject.grade ? ` (${String(subject.grade)})` : ''}
                {subject.trend ? ` · ${caps(subject.trend)}` : ''}
              </div>
              {classLine && <div className={styles.muted}>{classLine}</div>}
              {previous && <div className={styles.muted}>{previous.text}</div>}
            </div>
          );
        })
      )}
      {Object.keys(stats).length > 0 && (
        <p>
          Class average {String(stats.classAverage ?? '—')}% · Pass rate {String(stats.passRate ?? '—')}% ·{' '}
          {String(stats.subjectsAboveClassAverage ?? 0)} above / {String(stats.subjectsBelowClassAverage ?? 0)} below
          class average
        </p>
      )}
      {attendance && <p>{attendance}</p>}
      {disciplinary > 0 && <DisciplinaryLines report={report} />}
      <StatusActions
        status={report.status}
        onSubmit={() =>
          void step(() => client.mutate({ mutation: SUBMIT_TERMINAL_REPORT, variables: { id } }), 'Report submitted')
        }
        onReview={onReview}
        onAcknowledge={() =>
          void step(
            () => client.mutate({ mutation: ACKNOWLEDGE_TERMINAL_REPORT, variables: { id } }),
            'Report acknowledged',
          )
        }
      >
        <KitButton kind="ghost" onClick={() => navigate(adminLinks.terminalReport(id))}>
          View report
        </KitButton>
        {onSignals && PUBLISHED.has(String(report.status)) && (
          <KitButton kind="ghost" onClick={onSignals}>
            Who has seen it
          </KitButton>
        )}
        <OptionalScreen name="HistoryButton" props={{ model: 'TerminalReport', id, title: 'History of this report' }} />
      </StatusActions>
    </ReportCard>
  );
}

/** The student's disciplinary records of the report's term, from this computer. */
function DisciplinaryLines({ report }: { report: AdminReport }) {
  const { items } = useLoadFromDB<Rec & { id: string }>({
    store: 'disciplinary_records_with_details',
    filters: { studentId: String(report.studentId ?? ''), termId: String(report.termId ?? '') },
    pageSize: 50,
  });
  if (items.length === 0) return null;
  return (
    <div>
      <strong>Disciplinary records</strong>
      {items.map((r) => (
        <div key={r.id}>
          <KitBadge tone={SEVERITY_TONE[String(r.severity)] ?? 'muted'}>{caps(r.severity)}</KitBadge>{' '}
          {String(r.title ?? '')} · {caps(r.status)}
        </div>
      ))}
    </div>
  );
}
