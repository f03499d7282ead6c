import { useLazyQuery, useMutation, useQuery } from '@apollo/client';
import { errorText } from '@/core/data/errors';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatPersonName } from '@/core/format/personName';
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
import { qrCodeDataUrl } from '@/core/ui/images/qrCode';
import { printHtml } from '@/core/ui/print';
import { useNotify } from '@/core/ui/kit/useNotify';
import { DUTY_PERMISSION_OPTIONS } from '@/features/people';
import {
  CANCEL_STAFF_DUTY,
  GET_DUTIES_TO_REVIEW,
  GET_DUTY_ASSIGNMENTS,
  GET_DUTY_POST_CODE,
  GET_STAFF_DUTIES,
  REVIEW_STAFF_DUTY,
  UPDATE_DUTY_ASSIGNMENT,
} from '../api/staffDuties';
import { qrPrintPage } from '../utils/qrPrintPage';
import {
  dutyDate,
  dutyPermissionLabel,
  dutyStatusLabel,
  offersPostCode,
  proofSummary,
  weekdayLabel,
} from '../utils/staffDuties';
import { DutyDialog } from './DutyDialog';
import { EvidencePhotos } from './StaffAccountability';

type Rec = Record<string, any>;
type Tab = 'duties' | 'rota' | 'review';

const STATUS_TONES: Readonly<Record<string, KitTone>> = {
  SCHEDULED: 'muted',
  IN_PROGRESS: 'warn',
  COMPLETED: 'ok',
  MISSED: 'bad',
  CANCELLED: 'muted',
};
const localTime = (value: unknown) =>
  value ? new Date(String(value)).toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' }) : '—';

export function DutyStatusBadge({ duty }: { duty: Rec }) {
  const status = duty.status ?? 'SCHEDULED';
  return (
    <KitBadge tone={STATUS_TONES[status] ?? 'muted'}>
      {dutyStatusLabel(status)}
      {duty.late ? ' · late' : ''}
    </KitBadge>
  );
}

/** Prints the code staff scan at a duty's post. */
function usePostCodePrint() {
  const notify = useNotify();
  const [fetchCode] = useLazyQuery(GET_DUTY_POST_CODE, { fetchPolicy: 'no-cache' });
  return async (owner: string) => {
    try {
      const answer = await fetchCode({ variables: { owner } });
      if (answer.error) throw answer.error;
      const code = answer.data.dutyPostCode;
      const img = await qrCodeDataUrl(code.token, 320);
      const lines = [code.location, 'Scan with the QEN staff app to start and finish this duty.'].filter(Boolean);
      await printHtml(qrPrintPage({ title: code.title, lines, img }));
    } catch (error) {
      notify('error', errorText(error, "Couldn't get the post code."));
    }
  };
}

function DutiesTab({ query, onChanged }: { query: ReturnType<typeof useQuery>; onChanged: () => void }) {
  const notify = useNotify();
  const [cancel] = useMutation(CANCEL_STAFF_DUTY);
  const printPostCode = usePostCodePrint();
  const duties: Rec[] = (query.data as Rec | undefined)?.staffDuties?.items ?? [];
  if (query.loading && duties.length === 0) return <p>Loading…</p>;
  const cancelDuty = async (id: string) => {
    try {
      await cancel({ variables: { id } });
    } catch (error) {
      notify('error', errorText(error, "Couldn't cancel."));
    }
    onChanged();
  };
  return (
    <KitTable<Rec>
      rows={duties}
      empty="No duties assigned yet"
      columns={[
        { head: 'Staff', cell: (d) => formatPersonName(d.staff ?? {}) },
        {
          head: 'Duty',
          cell: (d) => (
            <>
              <strong>{d.title}</strong>
              {d.location && <div>{d.location}</div>}
            </>
          ),
        },
        { head: 'Date', cell: (d) => `${dutyDate(d.date)}${d.startTime ? ` · ${d.startTime}` : ''}` },
        {
          head: 'Status',
          cell: (d) => (
            <>
              <DutyStatusBadge duty={d} />
              {d.review && (
                <div>{d.review.verdict === 'VERIFIED' ? 'Confirmed' : `Disputed: ${d.review.note ?? ''}`}</div>
              )}
            </>
          ),
        },
        {
          head: 'Proof',
          cell: (d) => (
            <>
              {proofSummary(d.proof)}
              {d.startEvidence && (
                <div>
                  Started {localTime(d.startEvidence.at)}
                  {d.startEvidence.distanceM != null ? ` · ${Math.round(d.startEvidence.distanceM)} m` : ''}
                </div>
              )}
              <EvidencePhotos photos={d.evidencePhotos} />
            </>
          ),
        },
        {
          head: 'Actions',
          cell: (d) => (
            <>
              {offersPostCode(d) && (
                <KitButton kind="ghost" onClick={() => void printPostCode(d.id)}>
                  Post code
                </KitButton>
              )}
              {(d.status === 'SCHEDULED' || d.status === 'IN_PROGRESS') && (
                <KitButton
                  kind="danger"
                  title="Cancel duty"
                  aria-label="Cancel duty"
                  onClick={() => void cancelDuty(d.id)}
                >
                  ✕
                </KitButton>
              )}
            </>
          ),
        },
      ]}
    />
  );
}

function PermissionsEditor({ assignment, onDone }: { assignment: Rec; onDone: () => void }) {
  const notify = useNotify();
  const [update] = useMutation(UPDATE_DUTY_ASSIGNMENT);
  const [picked, setPicked] = useState<string[]>(assignment.permissions ?? []);
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    try {
      await update({ variables: { input: { id: assignment.id, permissions: picked } } });
      notify('success', 'Permissions saved. They apply while the duty runs.');
      onDone();
    } catch (error) {
      notify('error', errorText(error, "Couldn't save the permissions."));
    } finally {
      setSaving(false);
    }
  };
  return (
    <fieldset>
      <legend>Allowed while this duty runs</legend>
      {DUTY_PERMISSION_OPTIONS.map((o) => (
        <label key={o.key}>
          <input
            type="checkbox"
            checked={picked.includes(o.key)}
            onChange={() => setPicked((p) => (p.includes(o.key) ? p.filter((k) => k !== o.key) : [...p, o.key]))}
          />{' '}
          {o.label}
          {o.hint && <small> {o.hint}</small>}
        </label>
      ))}
      <KitButton disabled={saving} onClick={() => void save()}>
        Save
      </KitButton>
      <KitButton kind="ghost" disabled={saving} onClick={onDone}>
        Cancel
      </KitButton>
    </fieldset>
  );
}

function RotaTab({ query }: { query: ReturnType<typeof useQuery> }) {
  const notify = useNotify();
  const [update] = useMutation(UPDATE_DUTY_ASSIGNMENT);
  const [editing, setEditing] = useState<string | null>(null);
  const printPostCode = usePostCodePrint();
  const rota: Rec[] = (query.data as Rec | undefined)?.dutyAssignments ?? [];
  if (query.loading && rota.length === 0) return <p>Loading…</p>;
  const toggle = async (a: Rec) => {
    try {
      await update({ variables: { input: { id: a.id, isActive: !a.isActive } } });
    } catch (error) {
      notify('error', errorText(error, "Couldn't update the rota."));
    }
    void query.refetch();
  };
  return (
    <KitTable<Rec>
      rows={rota}
      empty="No weekly duties yet. Use New Duty → Every week."
      columns={[
        {
          head: 'Staff',
          cell: (a) => <span style={a.isActive ? undefined : { opacity: 0.5 }}>{formatPersonName(a.staff ?? {})}</span>,
        },
        { head: 'Duty', cell: (a) => (a.location ? `${a.title} · ${a.location}` : a.title) },
        {
          head: 'When',
          cell: (a) => (
            <>
              {(a.weekdays as string[]).map(weekdayLabel).join(', ')} · {a.startTime}–{a.endTime}
              <div>
                {dutyDate(a.startDate)} to {dutyDate(a.endDate)}
              </div>
            </>
          ),
        },
        {
          head: 'Proof',
          cell: (a) =>
            editing === a.id ? (
              <PermissionsEditor
                assignment={a}
                onDone={() => {
                  setEditing(null);
                  void query.refetch();
                }}
              />
            ) : (
              <>
                {proofSummary(a.proof)}
                {a.supervisor && <div>Supervisor: {formatPersonName(a.supervisor)}</div>}
                {a.permissions?.length > 0 && (
                  <div>Can: {(a.permissions as string[]).map(dutyPermissionLabel).join(', ')}</div>
                )}
              </>
            ),
        },
        {
          head: 'Actions',
          cell: (a) => (
            <>
              {a.proof?.postCode && (
                <KitButton kind="ghost" onClick={() => void printPostCode(a.id)}>
                  Post code
                </KitButton>
              )}
              <KitButton kind="ghost" onClick={() => setEditing(a.id)}>
                Permissions
              </KitButton>
              <KitButton kind="ghost" onClick={() => void toggle(a)}>
                {a.isActive ? 'Stop' : 'Resume'}
              </KitButton>
            </>
          ),
        },
      ]}
    />
  );
}

function ReviewRow({ duty, onDone }: { duty: Rec; onDone: () => void }) {
  const notify = useNotify();
  const [review] = useMutation(REVIEW_STAFF_DUTY);
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const send = async (verdict: 'VERIFIED' | 'DISPUTED') => {
    setBusy(true);
    try {
      const trimmed = note.trim();
      await review({ variables: { id: duty.id, verdict, ...(trimmed ? { note: trimmed } : {}) } });
      notify('success', verdict === 'VERIFIED' ? 'Duty confirmed.' : 'Duty disputed.');
      onDone();
    } catch (error) {
      notify('error', errorText(error, "Couldn't save."));
    } finally {
      setBusy(false);
    }
  };
  const name = formatPersonName(duty.staff ?? {});
  return (
    <li aria-label={`${duty.title} · ${name}`}>
      <strong>
        {duty.title} · {name}
      </strong>
      <div>
        {dutyDate(duty.date)} · started {localTime(duty.startEvidence?.at)}
        {duty.late ? ' (late)' : ''} · finished {localTime(duty.endEvidence?.at)}
      </div>
      {duty.report && <p>{duty.report}</p>}
      <EvidencePhotos photos={duty.evidencePhotos} />
      <KitField label="Note (needed to dispute)">
        <KitInput value={note} onChange={(e) => setNote(e.target.value)} />
      </KitField>
      <KitButton disabled={busy} onClick={() => void send('VERIFIED')}>
        It was done
      </KitButton>
      <KitButton kind="danger" disabled={busy || !note.trim()} onClick={() => void send('DISPUTED')}>
        Dispute
      </KitButton>
    </li>
  );
}

/** The administrator's duties: dated duties, the weekly rota and finished duties to sign off. */
export function AdminStaffDuties() {
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const [tab, setTab] = useState<Tab>('duties');
  const [adding, setAdding] = useState(false);
  const staff = useLoadFromDB({ store: 'staff', pageSize: 1000 });
  const duties = useQuery(GET_STAFF_DUTIES, {
    variables: { input: { school: schoolId, limit: 200, page: 1, sortOrder: 'DESC' } },
    skip: !schoolId,
    fetchPolicy: 'cache-and-network',
  });
  const rota = useQuery(GET_DUTY_ASSIGNMENTS, { skip: !schoolId, fetchPolicy: 'no-cache' });
  const toReview = useQuery(GET_DUTIES_TO_REVIEW, { skip: !schoolId, fetchPolicy: 'no-cache' });
  const waiting: Rec[] = toReview.data?.dutiesToReview ?? [];
  const refetch = (...queries: Array<{ refetch: () => Promise<unknown> }>) =>
    void Promise.all(queries.map((q) => q.refetch())).catch(() => undefined);

  return (
    <KitPage
      title="Staff Duties"
      hint="Assign duties to teachers and non-teaching staff, once or every week, and choose what they must show to prove it was done"
      actions={<KitButton onClick={() => setAdding(true)}>New Duty</KitButton>}
    >
      <KitTabs
        tabs={[
          ['duties', 'Duties'],
          ['rota', 'Weekly rota'],
          ['review', waiting.length ? `To sign off (${waiting.length})` : 'To sign off'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {tab === 'duties' && <DutiesTab query={duties} onChanged={() => refetch(duties)} />}
      {tab === 'rota' && <RotaTab query={rota} />}
      {tab === 'review' &&
        (waiting.length === 0 ? (
          toReview.loading ? (
            <p>Loading…</p>
          ) : (
            <p>Nothing waiting for sign-off</p>
          )
        ) : (
          <ul aria-label="Duties to sign off">
            {waiting.map((duty) => (
              <ReviewRow key={duty.id} duty={duty} onDone={() => refetch(toReview, duties)} />
            ))}
          </ul>
        ))}
      {adding && (
        <DutyDialog
          schoolId={schoolId}
          staff={staff.items as Rec[]}
          onClose={() => setAdding(false)}
          onSaved={() => {
            setAdding(false);
            refetch(duties, rota);
          }}
        />
      )}
    </KitPage>
  );
}
