import { useQuery } from '@apollo/client';
import { useMemo, useState, type ReactNode } from 'react';
import { formatPersonName } from '@/core/format/personName';
import {
  KitBadge,
  KitButton,
  KitInput,
  KitPage,
  KitSelect,
  KitTable,
  KitTabs,
  type KitTone,
} from '@/core/ui/compact/kit';
import { plainCsvBlob } from '@/core/ui/csv/csv';
import { enqueueDownload } from '@/core/ui/downloads/downloadManager';
import {
  ABSENCE_FLAGS,
  ATTENDANCE_DAILY_SUMMARY,
  ATTENDANCE_REGISTER_REPORT,
  GATE_SCANS,
  SMS_USAGE,
} from '../api/attendanceReports';
import {
  absenceRunCell,
  initialRegisterRange,
  localDay,
  registerCsv,
  registerFileName,
  registerRangeProblem,
  reportDayVariable,
  reportTabs,
  scanDirectionBadge,
  scanStudentName,
  smsKindLabel,
  smsStatusBadge,
  sourceLabel,
  type BadgeTone,
  type RegisterRow,
  type ReportTab,
} from '../utils/attendanceReports';

type Rec = Record<string, any>;
const POLL_MS = 60_000;

const toneOf = (tone: BadgeTone): KitTone => (tone === 'info' ? 'muted' : tone);
const warnIf = (warn: boolean, text: ReactNode) =>
  warn ? <strong style={{ color: 'var(--warn, #b45309)' }}>{text}</strong> : text;
const shortDate = (value: unknown) =>
  value
    ? new Date(String(value)).toLocaleDateString(undefined, { day: 'numeric', month: 'short', timeZone: 'UTC' })
    : '';
const clock = (value: unknown) =>
  value ? new Date(String(value)).toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' }) : '';

function Tile({ value, label, warn = false }: { value: ReactNode; label: string; warn?: boolean }) {
  return (
    <div role="group" aria-label={label}>
      <div>{warnIf(warn, value)}</div>
      <div>{label}</div>
    </div>
  );
}

function DayPicker({ day, onDay, onRefresh }: { day: string; onDay: (day: string) => void; onRefresh: () => void }) {
  const today = localDay(new Date());
  return (
    <>
      <KitInput
        type="date"
        aria-label="Day"
        max={today}
        value={day}
        onChange={(e) => {
          if (e.target.value) onDay(e.target.value);
        }}
      />
      <KitButton kind="ghost" onClick={onRefresh}>
        Refresh
      </KitButton>
    </>
  );
}

function TodayTab() {
  const [day, setDay] = useState(() => localDay(new Date()));
  const query = useQuery(ATTENDANCE_DAILY_SUMMARY, {
    variables: { date: reportDayVariable(day) },
    pollInterval: POLL_MS,
    fetchPolicy: 'cache-and-network',
  });
  const summary: Rec | undefined = query.data?.attendanceDailySummary;
  return (
    <div>
      <DayPicker day={day} onDay={setDay} onRefresh={() => void query.refetch()} />
      {query.error ? (
        <p role="alert">{query.error.message}</p>
      ) : !summary ? (
        query.loading && <p>Loading…</p>
      ) : (
        <>
          <Tile value={`${summary.present}/${summary.students}`} label="present" />
          <Tile value={summary.late} label="arrived late" />
          <Tile value={summary.absent} label="absent" warn={summary.absent > 0} />
          <Tile value={summary.notMarked} label="not marked yet" />
          <Tile value={summary.inSchoolNow} label="scanned in, not yet out" />
          <Tile value={summary.scans} label="gate scans" />
          {summary.bySource.length > 0 && (
            <p>Marked by: {summary.bySource.map((s: Rec) => `${sourceLabel(s.source)} ${s.count}`).join(' · ')}</p>
          )}
          <KitTable<Rec>
            rowKey="classSection"
            rows={summary.classes}
            columns={[
              { head: 'Class', cell: (r) => r.classLabel },
              { head: 'Students', cell: (r) => r.students },
              { head: 'Present', cell: (r) => r.present },
              { head: 'Late', cell: (r) => r.late },
              { head: 'Absent', cell: (r) => warnIf(r.absent > 0, r.absent) },
              { head: 'Excused', cell: (r) => r.excused },
              { head: 'Not marked', cell: (r) => r.notMarked },
            ]}
          />
        </>
      )}
    </div>
  );
}

function RegisterTab() {
  const [range, setRange] = useState(() => initialRegisterRange(new Date()));
  const [classSection, setClassSection] = useState('');
  const classes = useQuery(ATTENDANCE_DAILY_SUMMARY);
  const problem = registerRangeProblem(range.from, range.to);
  const [shown, setShown] = useState(range);
  if (!problem && (shown.from !== range.from || shown.to !== range.to)) setShown(range);
  const query = useQuery(ATTENDANCE_REGISTER_REPORT, {
    variables: {
      classSection: classSection || null,
      from: reportDayVariable(shown.from),
      to: reportDayVariable(shown.to),
    },
    fetchPolicy: 'cache-and-network',
  });
  const rows: RegisterRow[] = query.data?.attendanceRegisterReport ?? [];
  const download = () => {
    const blob = plainCsvBlob(registerCsv(rows));
    enqueueDownload({ blob, fileName: registerFileName(shown.from, shown.to) });
  };
  const options = (classes.data?.attendanceDailySummary?.classes ?? []).map(
    (c: Rec) => [String(c.classSection), String(c.classLabel)] as const,
  );
  return (
    <div>
      <KitSelect
        aria-label="Class"
        value={classSection}
        onChange={(e) => setClassSection(e.target.value)}
        options={[['', 'Whole school'], ...options]}
      />
      <label>
        From <KitInput type="date" value={range.from} onChange={(e) => setRange({ ...range, from: e.target.value })} />
      </label>
      <label>
        To <KitInput type="date" value={range.to} onChange={(e) => setRange({ ...range, to: e.target.value })} />
      </label>
      <KitButton disabled={rows.length === 0} onClick={download}>
        Download CSV
      </KitButton>
      {problem && <p role="alert">{problem}</p>}
      <KitTable<Rec>
        rows={rows as unknown as Rec[]}
        rowKey="__none"
        state={{ loading: query.loading, error: query.error }}
        empty="No students found."
        columns={[
          { head: 'Student', cell: (r) => formatPersonName(r.student) },
          { head: 'Class', cell: (r) => r.student?.classLabel },
          { head: 'Present', cell: (r) => r.present },
          { head: 'Late', cell: (r) => r.late },
          { head: 'Absent', cell: (r) => r.absent },
          { head: 'Excused', cell: (r) => r.excused },
          { head: 'School days', cell: (r) => r.total },
          { head: 'Attendance', cell: (r) => (r.percentage == null ? '—' : `${r.percentage}%`) },
          {
            head: 'Absent in a row',
            cell: (r) => {
              const run = absenceRunCell(r.absenceRun);
              return warnIf(run.warn, run.text);
            },
          },
        ]}
      />
    </div>
  );
}

function FlagsTab() {
  const query = useQuery(ABSENCE_FLAGS, { fetchPolicy: 'cache-and-network' });
  return (
    <div>
      <p>
        Students absent for at least the number of school days in a row set in Settings → Attendance. Parents are texted
        when a student reaches it.
      </p>
      <KitTable<Rec>
        rows={query.data?.absenceFlags?.map((f: Rec) => ({ ...f, id: f.student.id }))}
        state={{ loading: query.loading, error: query.error }}
        empty="No student is flagged."
        columns={[
          { head: 'Student', cell: (r) => formatPersonName(r.student) },
          { head: 'Class', cell: (r) => r.student?.classLabel },
          { head: 'School days absent in a row', cell: (r) => warnIf(true, r.absenceRun) },
          { head: 'Last absent', cell: (r) => shortDate(r.lastAbsent) },
          {
            head: 'Last in school',
            cell: (r) => (r.lastPresent ? shortDate(r.lastPresent) : 'Not in the last 90 days'),
          },
        ]}
      />
    </div>
  );
}

function GateTab() {
  const [day, setDay] = useState(() => localDay(new Date()));
  const query = useQuery(GATE_SCANS, { variables: { date: reportDayVariable(day) }, fetchPolicy: 'cache-and-network' });
  return (
    <div>
      <DayPicker day={day} onDay={setDay} onRefresh={() => void query.refetch()} />
      <KitTable<Rec>
        rows={query.data?.gateScans}
        state={{ loading: query.loading, error: query.error }}
        empty="No cards were scanned on this day."
        columns={[
          { head: 'Time', cell: (r) => clock(r.scannedAt) },
          { head: 'Student', cell: (r) => scanStudentName(r.student) },
          { head: 'Class', cell: (r) => r.student?.classLabel ?? '' },
          {
            head: 'Direction',
            cell: (r) => {
              const badge = scanDirectionBadge(r.direction);
              return (
                <>
                  <KitBadge tone={toneOf(badge.tone)}>{badge.label}</KitBadge>
                  {r.late && <KitBadge tone="warn">Late</KitBadge>}
                </>
              );
            },
          },
          { head: 'Scanned with', cell: (r) => sourceLabel(r.source) },
        ]}
      />
    </div>
  );
}

function SmsTab() {
  const query = useQuery(SMS_USAGE, { fetchPolicy: 'cache-and-network' });
  const usage: Rec | undefined = query.data?.smsUsage;
  if (query.error) return <p role="alert">{query.error.message}</p>;
  if (!usage) return query.loading ? <p>Loading…</p> : null;
  return (
    <div>
      <Tile value={`${usage.used}/${usage.allowance}`} label="SMS used this month" />
      <Tile value={usage.remaining} label="left this month" warn={usage.remaining === 0} />
      <p>
        {usage.allowance === 0
          ? 'SMS alerts are not included in your plan. Parents still get notifications in the parent app.'
          : `${usage.allowance} texts are included each calendar month. When they run out, parents still get notifications in the parent app, and texts start again next month.`}
      </p>
      {usage.recent.length > 0 && (
        <KitTable<Rec>
          rows={usage.recent}
          columns={[
            { head: 'When', cell: (r) => `${shortDate(r.createdAt)} ${clock(r.createdAt)}` },
            { head: 'Student', cell: (r) => r.studentName },
            { head: 'About', cell: (r) => smsKindLabel(r.kind) },
            { head: 'Sent to', cell: (r) => r.to },
            {
              head: 'Result',
              cell: (r) => {
                const badge = smsStatusBadge(r.status);
                return (
                  <>
                    <KitBadge tone={toneOf(badge.tone)}>{badge.label}</KitBadge>
                    {r.error ? ` ${r.error}` : ''}
                  </>
                );
              },
            },
          ]}
        />
      )}
    </div>
  );
}

const TAB_BODIES: Record<ReportTab, () => ReactNode> = {
  today: () => <TodayTab />,
  register: () => <RegisterTab />,
  flags: () => <FlagsTab />,
  gate: () => <GateTab />,
  sms: () => <SmsTab />,
};

/** Student attendance reports from the school server, in the tabs the host allows. */
export function AttendanceReports({ adminTabs = true, only }: { adminTabs?: boolean; only?: string[] }) {
  const tabs = useMemo(() => reportTabs(adminTabs, only), [adminTabs, only]);
  const [tab, setTab] = useState<ReportTab | undefined>(tabs[0]?.key);
  return (
    <KitPage
      title="Attendance Reports"
      hint="Student attendance from the class register and from ID cards scanned at the gate. Needs an internet connection."
    >
      <KitTabs tabs={tabs.map((t) => [t.key, t.label] as const)} value={tab ?? 'today'} onChange={setTab} />
      {tab && TAB_BODIES[tab]()}
    </KitPage>
  );
}
