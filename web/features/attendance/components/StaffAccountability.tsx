import { useMutation, useQuery } from '@apollo/client';
import { errorText } from '@/core/data/errors';
import { useState, type ReactNode } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import {
  KitBadge,
  KitButton,
  KitField,
  KitInput,
  KitPage,
  KitTable,
  KitTabs,
  type KitTone,
} from '@/core/ui/compact/kit';
import { plainCsvBlob } from '@/core/ui/csv/csv';
import { enqueueDownload } from '@/core/ui/downloads/downloadManager';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  APPROVE_STAFF_DEVICE_CHANGE,
  RESET_STAFF_DEVICE,
  REVIEW_PERIOD_EXCUSE,
  STAFF_ACCOUNTABILITY_REPORT,
  STAFF_ACCOUNTABILITY_TODAY,
  STAFF_DEVICE_REQUESTS,
} from '../api/accountability';
import {
  accountabilityCsv,
  accountabilityFileName,
  accountabilityTiles,
  checkInMethodLabel,
  dutiesDoneCell,
  dutyNeedsAttention,
  initialReportRange,
  lessonLabel,
  lessonNeedsAttention,
  lessonProof,
  lessonStatusWord,
  rateBadge,
  statusTone,
  type AccountabilityLesson,
  type AccountabilityTone,
  type ReportRow,
} from '../utils/accountability';

type Rec = Record<string, any>;
type Tab = 'today' | 'excuses' | 'phones' | 'report';
const POLL_MS = 60_000;

/** The kit has no separate info colour; "plain" has no colour of its own either. */
const kitTone = (tone: AccountabilityTone): KitTone => (tone === 'info' || tone === 'plain' ? 'muted' : tone);

function Badge({ tone, children }: { tone: AccountabilityTone; children: ReactNode }) {
  return <KitBadge tone={kitTone(tone)}>{children}</KitBadge>;
}

function StatusBadge({ status, late, word }: { status: string; late?: boolean | null; word: string }) {
  return (
    <Badge tone={statusTone(status)}>
      {word}
      {late ? ' · late' : ''}
    </Badge>
  );
}

function LessonProofCell({ lesson, unconfirmed }: { lesson: AccountabilityLesson; unconfirmed: number }) {
  const { badges, notes } = lessonProof(lesson, unconfirmed);
  return (
    <>
      {badges.map((b) => (
        <Badge key={b.text} tone={b.tone}>
          {b.text}
        </Badge>
      ))}
      {notes.map((n) => (
        <small key={n}> {n}</small>
      ))}
    </>
  );
}

function TodayTab() {
  const query = useQuery(STAFF_ACCOUNTABILITY_TODAY, { fetchPolicy: 'no-cache', pollInterval: POLL_MS });
  const [view, setView] = useState<'attention' | 'all'>('attention');
  const today: Rec | undefined = query.data?.staffAccountabilityToday;
  if (query.error) return <p role="alert">{query.error.message}</p>;
  if (!today) return query.loading ? <p>Loading…</p> : null;
  if (!today.day) return <p>No lessons at the weekend.</p>;
  const attention = view === 'attention';
  const lessons = (today.lessons as AccountabilityLesson[]).filter((l) => !attention || lessonNeedsAttention(l));
  const duties = (today.duties as Rec[]).filter((d) => !attention || dutyNeedsAttention(d as { id: string }));
  const unconfirmed = today.summary.unconfirmed as number;
  return (
    <div>
      <div role="group" aria-label="Today's figures">
        {accountabilityTiles(today.summary).map((tile) => (
          <div key={tile.label} role="group" aria-label={tile.label}>
            <strong>{tile.bad ? <Badge tone="bad">{tile.value}</Badge> : tile.value}</strong> {tile.label}
          </div>
        ))}
      </div>
      <KitTabs
        tabs={[
          ['attention', 'Needs attention'],
          ['all', 'Everything'],
        ]}
        value={view}
        onChange={setView}
      />
      <small>Updates every minute.</small>
      <KitTable<Rec>
        rows={lessons as unknown as Rec[]}
        empty={attention ? 'Nothing needs attention right now.' : 'No lessons today.'}
        columns={[
          { head: 'Time', cell: (l) => `${l.timeStart ?? ''} P${l.period ?? ''}` },
          { head: 'Teacher', cell: (l) => formatPersonName(l.teacher ?? {}) },
          { head: 'Lesson', cell: (l) => lessonLabel(l as AccountabilityLesson) },
          {
            head: 'Status',
            cell: (l) => (
              <StatusBadge status={l.status} late={l.late} word={lessonStatusWord(l.status, humanizeEnum)} />
            ),
          },
          {
            head: 'Proof',
            cell: (l) => <LessonProofCell lesson={l as AccountabilityLesson} unconfirmed={unconfirmed} />,
          },
        ]}
      />
      {duties.length > 0 && (
        <section aria-label="Duties">
          <h2>Duties</h2>
          <KitTable<Rec>
            rows={duties}
            columns={[
              { head: 'Time', cell: (d) => `${d.startTime ?? ''}–${d.endTime ?? ''}` },
              { head: 'Staff', cell: (d) => formatPersonName(d.staff ?? {}) },
              { head: 'Duty', cell: (d) => (d.location ? `${d.title} · ${d.location}` : d.title) },
              {
                head: 'Status',
                cell: (d) => (
                  <>
                    <StatusBadge status={d.status} late={d.late} word={humanizeEnum(d.status)} />
                    {d.review && (
                      <Badge tone={d.review.verdict === 'VERIFIED' ? 'ok' : 'bad'}>
                        {d.review.verdict === 'VERIFIED' ? 'Confirmed' : 'Disputed'}
                      </Badge>
                    )}
                  </>
                ),
              },
              {
                head: 'Proof',
                cell: (d) => (
                  <>
                    {(d.startEvidence?.methods ?? []).map((m: string) => (
                      <Badge key={m} tone={m === 'SELF' ? 'warn' : 'ok'}>
                        {checkInMethodLabel(m)}
                      </Badge>
                    ))}
                    <EvidencePhotos photos={d.evidencePhotos} />
                  </>
                ),
              },
            ]}
          />
        </section>
      )}
    </div>
  );
}

export function EvidencePhotos({ photos }: { photos?: Array<{ url: string }> | null }) {
  return (
    <>
      {(photos ?? []).map((p) => (
        <a key={p.url} href={p.url} target="_blank" rel="noreferrer noopener">
          <img src={p.url} alt="Taken on duty" width={40} height={40} />
        </a>
      ))}
    </>
  );
}

function ExcuseCard({ lesson, onDone }: { lesson: Rec; onDone: () => void }) {
  const notify = useNotify();
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const [review] = useMutation(REVIEW_PERIOD_EXCUSE);
  const answer = async (approve: boolean) => {
    setBusy(true);
    try {
      const trimmed = note.trim();
      await review({
        variables: { periodAttendance: lesson.id, approve, ...(trimmed ? { note: trimmed } : {}) },
      });
      notify('success', approve ? 'Lesson excused.' : 'Excuse declined.');
      onDone();
    } catch (error) {
      notify('error', errorText(error, "Couldn't save."));
    } finally {
      setBusy(false);
    }
  };
  const date = lesson.date ? new Date(lesson.date).toLocaleDateString(undefined, { timeZone: 'UTC' }) : '';
  return (
    <li aria-label={`Excuse of ${formatPersonName(lesson.teacher ?? {})}`}>
      <strong>
        {formatPersonName(lesson.teacher ?? {})} · {lessonLabel(lesson as AccountabilityLesson)}
      </strong>
      <div>
        {date} · {lesson.timeStart} · {lessonStatusWord(lesson.status, humanizeEnum)}
      </div>
      <p>“{lesson.excuse?.reason}”</p>
      <KitField label="Note to the teacher (optional)">
        <KitInput value={note} onChange={(e) => setNote(e.target.value)} />
      </KitField>
      <KitButton disabled={busy} onClick={() => answer(true)}>
        Excuse it
      </KitButton>
      <KitButton kind="ghost" disabled={busy} onClick={() => answer(false)}>
        Decline
      </KitButton>
    </li>
  );
}

function ExcusesTab() {
  const query = useQuery(STAFF_ACCOUNTABILITY_TODAY, { fetchPolicy: 'no-cache' });
  const excuses: Rec[] = query.data?.staffAccountabilityToday?.pendingExcuses ?? [];
  if (query.error) return <p role="alert">{query.error.message}</p>;
  if (query.loading && excuses.length === 0) return <p>Loading…</p>;
  if (excuses.length === 0) return <p>No excuses waiting.</p>;
  return (
    <ul aria-label="Excuses waiting">
      {excuses.map((lesson) => (
        <ExcuseCard key={lesson.id} lesson={lesson} onDone={() => void query.refetch()} />
      ))}
    </ul>
  );
}

function PhonesTab() {
  const notify = useNotify();
  const query = useQuery(STAFF_DEVICE_REQUESTS, { fetchPolicy: 'no-cache' });
  const [approve] = useMutation(APPROVE_STAFF_DEVICE_CHANGE);
  const [reset] = useMutation(RESET_STAFF_DEVICE);
  const [busy, setBusy] = useState(false);
  const requests: Rec[] = query.data?.staffDeviceRequests ?? [];
  const act = async (run: () => Promise<unknown>, success: string) => {
    setBusy(true);
    try {
      await run();
      notify('success', success);
      void query.refetch();
    } catch (error) {
      notify('error', errorText(error, "Couldn't save."));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div>
      <p>
        Each staff member checks in from one registered phone, so nobody can check in for a colleague. When someone
        tries from another phone, it&apos;s refused and listed here. Approve it only if you know it&apos;s their new
        phone.
      </p>
      {query.error ? (
        <p role="alert">{query.error.message}</p>
      ) : query.loading && requests.length === 0 ? (
        <p>Loading…</p>
      ) : requests.length === 0 ? (
        <p>No new phones waiting.</p>
      ) : (
        <ul aria-label="New phones waiting">
          {requests.map((r) => {
            const variables = { staff: r.staff.id };
            return (
              <li key={r.staff.id} aria-label={formatPersonName(r.staff)}>
                <strong>{formatPersonName(r.staff)}</strong>
                <div>
                  Tried a new phone {new Date(r.pendingAt).toLocaleString()}
                  {r.registeredAt ? ` · current phone since ${new Date(r.registeredAt).toLocaleDateString()}` : ''}
                </div>
                <KitButton disabled={busy} onClick={() => act(() => approve({ variables }), 'New phone approved.')}>
                  Approve new phone
                </KitButton>
                <KitButton
                  kind="ghost"
                  disabled={busy}
                  onClick={() => act(() => reset({ variables }), 'Phone cleared; their next check-in registers one.')}
                >
                  Clear phone
                </KitButton>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

function ReportTab() {
  const [range, setRange] = useState(() => initialReportRange(Date.now()));
  const [shown, setShown] = useState<{ from: string; to: string } | null>(null);
  const query = useQuery(STAFF_ACCOUNTABILITY_REPORT, {
    variables: shown ?? range,
    skip: !shown,
    fetchPolicy: 'no-cache',
  });
  const rows: ReportRow[] = query.data?.staffAccountabilityReport?.rows ?? [];
  const download = () => {
    if (!shown) return;
    const blob = plainCsvBlob(accountabilityCsv(rows));
    enqueueDownload({ blob, fileName: accountabilityFileName(shown.from, shown.to) });
  };
  return (
    <div>
      <KitField label="From">
        <KitInput type="date" value={range.from} onChange={(e) => setRange({ ...range, from: e.target.value })} />
      </KitField>
      <KitField label="To">
        <KitInput type="date" value={range.to} onChange={(e) => setRange({ ...range, to: e.target.value })} />
      </KitField>
      <KitButton
        disabled={query.loading}
        onClick={() => {
          setShown({ ...range });
          if (shown && shown.from === range.from && shown.to === range.to) void query.refetch();
        }}
      >
        {query.loading ? 'Loading…' : 'Show'}
      </KitButton>
      {query.error ? (
        <p role="alert">{query.error.message}</p>
      ) : shown && query.data && rows.length === 0 ? (
        <p>No lessons or duties in this period.</p>
      ) : rows.length > 0 ? (
        <>
          <p>
            Flags point at what to check; none of them proves anything on its own. People with flags are listed first.
          </p>
          <KitButton kind="ghost" onClick={download}>
            Download CSV
          </KitButton>
          <KitTable<Rec>
            rows={rows.map((r) => ({ ...r, id: r.staff.id }))}
            columns={[
              { head: 'Staff', cell: (r) => formatPersonName(r.staff) },
              { head: 'Lessons', cell: (r) => r.lessons },
              {
                head: 'Attendance',
                cell: (r) => {
                  const badge = rateBadge(r.attendanceRate);
                  return badge ? <Badge tone={badge.tone}>{badge.text}</Badge> : '—';
                },
              },
              { head: 'Missed', cell: (r) => r.missed },
              { head: 'Late', cell: (r) => r.late },
              { head: 'Disputed', cell: (r) => r.disputed },
              { head: 'Excused', cell: (r) => r.excused },
              { head: 'Duties done', cell: (r) => dutiesDoneCell(r as ReportRow) },
              {
                head: 'Flags',
                cell: (r) => r.flags.map((f: { code: string; message: string }) => <div key={f.code}>{f.message}</div>),
              },
            ]}
          />
        </>
      ) : null}
    </div>
  );
}

const TABS: Record<Tab, { label: string; body: () => ReactNode }> = {
  today: { label: 'Today', body: () => <TodayTab /> },
  excuses: { label: 'Excuses', body: () => <ExcusesTab /> },
  phones: { label: 'Phones', body: () => <PhonesTab /> },
  report: { label: 'Report', body: () => <ReportTab /> },
};

/** Who took their lessons and duties: today, excuses, new phones (administrator only) and a report. */
export function StaffAccountability({ adminTabs = true }: { adminTabs?: boolean }) {
  const [tab, setTab] = useState<Tab>('today');
  const tabs = (Object.keys(TABS) as Tab[]).filter((t) => adminTabs || t !== 'phones');
  return (
    <KitPage
      title="Staff accountability"
      hint="Lessons come from approved timetables; teachers check in from the staff app with the proof set in Settings → Teacher Attendance. Duties come from Staff → Duties."
    >
      <KitTabs tabs={tabs.map((t) => [t, TABS[t].label] as const)} value={tab} onChange={setTab} />
      {TABS[tab].body()}
    </KitPage>
  );
}
