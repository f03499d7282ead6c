import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import type { RootState } from '@/core/app/store/store';
import { useAppSelector } from '@/core/app/store/hooks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { formatPersonName } from '@/core/format/personName';
import {
  KitBadge,
  KitButton,
  KitField,
  KitInput,
  KitPage,
  KitTabs,
  KitTextArea,
  type KitTone,
} from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  CANCEL_MOVEMENT_REQUEST,
  GET_MY_MOVEMENT_LOGS,
  GET_SCHOOL_MOVEMENT_LOGS,
  MY_MOVEMENT_REQUESTS,
  REQUEST_MOVEMENT_PERMISSION,
  REVIEW_MOVEMENT_REQUEST,
  SCHOOL_MOVEMENT_REQUESTS,
  SET_MOVEMENT_REASON,
} from '../api/movements';
import {
  MOVEMENT_REASON_MAX,
  MOVEMENT_REQUEST_STATUS_LABELS,
  REASON_FORM_HINTS,
  askToLeaveInput,
  askToLeaveProblem,
  canSendAskToLeave,
  distanceText,
  isTeacherStaffType,
  movementErrorText,
  movementEvent,
  movementTime,
  ownRequestSummary,
  reasonFormState,
  reasonSaveVariables,
  requestStatusPill,
  reviewRequestSummary,
} from '../utils/movements';

type Rec = Record<string, any>;

const PILL_TONES: Record<string, KitTone> = { waiting: 'warn', approved: 'ok', declined: 'bad', muted: 'muted' };

function StatusPill({ status, own }: { status: unknown; own: boolean }) {
  const pill = requestStatusPill(status, own);
  return <KitBadge tone={PILL_TONES[pill.tone] ?? 'muted'}>{pill.label}</KitBadge>;
}

const quotedNote = (note: unknown) => (note ? `: "${String(note)}"` : '');
const timeAndDistance = (entry: Rec) =>
  [movementTime(entry.timestamp), distanceText(entry.distance)].filter(Boolean).join(' · ');

function ReasonForm({ entry, onDone }: { entry: Rec; onDone: (saved: boolean) => void }) {
  const notify = useNotify();
  const state = reasonFormState(entry.approvalRequest);
  const [reason, setReason] = useState(String(entry.excuseReason ?? ''));
  const [ask, setAsk] = useState(false);
  const [saving, setSaving] = useState(false);
  const [save] = useMutation(SET_MOVEMENT_REASON, { errorPolicy: 'all' });

  const submit = async () => {
    setSaving(true);
    const variables = reasonSaveVariables(String(entry.id), reason, ask, state);
    try {
      const result = await save({ variables });
      if (result.errors?.length) {
        notify('error', movementErrorText(result, "Couldn't save the reason."));
        return;
      }
      notify(
        'success',
        variables.requestApproval ? 'Reason saved and sent to the admin for approval.' : 'Reason saved.',
      );
      onDone(true);
    } catch (error) {
      notify('error', movementErrorText(error, "Couldn't save the reason."));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div>
      <KitField label="Reason">
        <KitTextArea
          rows={3}
          maxLength={MOVEMENT_REASON_MAX}
          required
          placeholder="e.g. Went to the bank for the school, back by 12:30"
          value={reason}
          onChange={(e) => setReason(e.target.value)}
        />
      </KitField>
      {state === 'ask' ? (
        <label>
          <input type="checkbox" checked={ask} onChange={(e) => setAsk(e.target.checked)} /> Ask the admin to approve it
        </label>
      ) : (
        <p>{REASON_FORM_HINTS[state]}</p>
      )}
      <KitButton kind="ghost" onClick={() => onDone(false)}>
        Cancel
      </KitButton>
      <KitButton disabled={saving || !reason.trim()} onClick={submit}>
        {saving ? 'Saving…' : ask && state === 'ask' ? 'Save and ask' : 'Save'}
      </KitButton>
    </div>
  );
}

function AskToLeaveForm({ onDone }: { onDone: (sent: boolean) => void }) {
  const notify = useNotify();
  const [form, setForm] = useState({ leaveAt: '', returnBy: '', reason: '' });
  const [sending, setSending] = useState(false);
  const [send] = useMutation(REQUEST_MOVEMENT_PERMISSION, { errorPolicy: 'all' });
  const problem = askToLeaveProblem(form.leaveAt, form.returnBy);

  const submit = async () => {
    setSending(true);
    try {
      const result = await send({ variables: { input: askToLeaveInput(form) } });
      if (result.errors?.length) {
        notify('error', movementErrorText(result, "Couldn't send the request."));
        return;
      }
      notify('success', "Request sent. You'll be notified when the admin answers.");
      onDone(true);
    } catch (error) {
      notify('error', movementErrorText(error, "Couldn't send the request."));
    } finally {
      setSending(false);
    }
  };

  return (
    <div role="group" aria-label="Ask to leave the school">
      <h2>Ask to leave the school</h2>
      <p>The admin approves or declines it. An exit your phone records in this time is linked to it.</p>
      <KitField label="Leaving at">
        <KitInput
          type="datetime-local"
          required
          value={form.leaveAt}
          onChange={(e) => setForm({ ...form, leaveAt: e.target.value })}
        />
      </KitField>
      <KitField label="Back by (optional)">
        <KitInput
          type="datetime-local"
          value={form.returnBy}
          onChange={(e) => setForm({ ...form, returnBy: e.target.value })}
        />
      </KitField>
      <KitField label="Reason">
        <KitTextArea
          rows={3}
          maxLength={MOVEMENT_REASON_MAX}
          required
          placeholder="e.g. Hospital appointment"
          value={form.reason}
          onChange={(e) => setForm({ ...form, reason: e.target.value })}
        />
      </KitField>
      {problem && <p role="alert">{problem}</p>}
      <KitButton kind="ghost" onClick={() => onDone(false)}>
        Cancel
      </KitButton>
      <KitButton disabled={!canSendAskToLeave(form, sending)} onClick={submit}>
        {sending ? 'Sending…' : 'Send request'}
      </KitButton>
    </div>
  );
}

function listState(query: { error?: unknown; loading: boolean }, hasItems: boolean, fallback: string) {
  if (query.error) return <p role="alert">{movementErrorText(query.error, fallback)}</p>;
  if (query.loading && !hasItems) return <p>Loading…</p>;
  return null;
}

/** A staff member's own movements and requests; the person is picked from the state store. */
export function MyMovementLog({ staffSelector }: { staffSelector: (state: RootState) => { id?: unknown } }) {
  const notify = useNotify();
  const person = useAppSelector(staffSelector);
  const known = typeof person?.id === 'string' && person.id !== '';
  const [tab, setTab] = useState<'movements' | 'requests'>('movements');
  const [editing, setEditing] = useState<string | null>(null);
  const [asking, setAsking] = useState(false);
  const [withdrawing, setWithdrawing] = useState(false);
  const logs = useQuery(GET_MY_MOVEMENT_LOGS, {
    variables: { input: { limit: 100, page: 1, sortOrder: 'DESC' } },
    skip: !known,
    fetchPolicy: 'cache-and-network',
  });
  const requests = useQuery(MY_MOVEMENT_REQUESTS, {
    variables: { limit: 100 },
    skip: !known,
    fetchPolicy: 'cache-and-network',
  });
  const [cancel] = useMutation(CANCEL_MOVEMENT_REQUEST, { errorPolicy: 'all' });
  const refresh = () => Promise.all([logs.refetch(), requests.refetch()]).catch(() => undefined);

  const entries: Rec[] = logs.data?.getStaffMovementLogs?.items ?? [];
  const mine: Rec[] = requests.data?.myMovementRequests ?? [];
  const waiting = mine.filter((r) => r.status === 'PENDING').length;

  const withdraw = async (id: string) => {
    setWithdrawing(true);
    try {
      const result = await cancel({ variables: { id } });
      if (result.errors?.length) notify('error', movementErrorText(result, "Couldn't withdraw the request."));
      else await refresh();
    } catch (error) {
      notify('error', movementErrorText(error, "Couldn't withdraw the request."));
    } finally {
      setWithdrawing(false);
    }
  };

  return (
    <KitPage
      title="Movement Log"
      hint="Entries and exits recorded by the phone app. Give a reason, or ask the admin before you leave."
      actions={<KitButton onClick={() => setAsking(true)}>Ask to leave</KitButton>}
    >
      {asking && (
        <AskToLeaveForm
          onDone={(sent) => {
            setAsking(false);
            if (sent) {
              setTab('requests');
              void refresh();
            }
          }}
        />
      )}
      <KitTabs
        tabs={[
          ['movements', 'Movements'],
          ['requests', waiting ? `My requests (${waiting})` : 'My requests'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {tab === 'movements'
        ? (listState(logs, entries.length > 0, "Couldn't load.") ??
          (entries.length === 0 ? (
            <p>No movement log entries yet</p>
          ) : (
            <ul aria-label="Movements">
              {entries.map((entry) => {
                const request = entry.approvalRequest as Rec | null;
                return (
                  <li key={entry.id}>
                    <strong>{movementEvent(entry.eventType).own}</strong>{' '}
                    {request && <StatusPill status={request.status} own />}
                    <div>{timeAndDistance(entry)}</div>
                    {entry.excuseReason && <div>Reason: {entry.excuseReason}</div>}
                    {request && request.status !== 'PENDING' && (
                      <div>
                        {request.kind === 'PLANNED' ? 'Asked beforehand. ' : ''}
                        {request.reviewedByName}
                        {quotedNote(request.reviewNote)}
                      </div>
                    )}
                    {editing === entry.id ? (
                      <ReasonForm
                        entry={entry}
                        onDone={(saved) => {
                          setEditing(null);
                          if (saved) void refresh();
                        }}
                      />
                    ) : (
                      <KitButton kind="ghost" onClick={() => setEditing(String(entry.id))}>
                        {entry.excuseReason ? 'Change reason' : 'Add a reason'}
                      </KitButton>
                    )}
                  </li>
                );
              })}
            </ul>
          )))
        : (listState(requests, mine.length > 0, "Couldn't load.") ??
          (mine.length === 0 ? (
            <p>No requests yet. Use Ask to leave, or add a reason to a movement and ask for approval.</p>
          ) : (
            <ul aria-label="My requests">
              {mine.map((request) => (
                <li key={request.id}>
                  <strong>{ownRequestSummary(request)}</strong> <StatusPill status={request.status} own />
                  <div>{request.reason}</div>
                  {(request.status === 'APPROVED' || request.status === 'DECLINED') && (
                    <div>
                      {request.reviewedByName || 'Admin'}
                      {request.reviewedAt ? `, ${movementTime(request.reviewedAt)}` : ''}
                      {quotedNote(request.reviewNote)}
                    </div>
                  )}
                  {request.status === 'PENDING' && (
                    <KitButton kind="ghost" disabled={withdrawing} onClick={() => withdraw(String(request.id))}>
                      Withdraw request
                    </KitButton>
                  )}
                </li>
              ))}
            </ul>
          )))}
    </KitPage>
  );
}

export function TeacherMovementLog() {
  return <MyMovementLog staffSelector={(state) => state.teacher.teacher} />;
}

export function NonTeachingStaffMovementLog() {
  return <MyMovementLog staffSelector={(state) => state.nonTeachingStaff.nonTeachingStaff} />;
}

type ApprovalTab = 'PENDING' | 'APPROVED' | 'DECLINED' | 'ALL';

function ApprovalRow({ request, onAnswered }: { request: Rec; onAnswered: () => void }) {
  const notify = useNotify();
  const [declining, setDeclining] = useState(false);
  const [note, setNote] = useState('');
  const [saving, setSaving] = useState(false);
  const [review] = useMutation(REVIEW_MOVEMENT_REQUEST, { errorPolicy: 'all' });
  const planned = request.kind === 'PLANNED';

  const answer = async (approve: boolean) => {
    setSaving(true);
    try {
      const result = await review({ variables: { id: request.id, approve, note: note.trim() || null } });
      if (result.errors?.length) {
        notify('error', movementErrorText(result, "Couldn't save your answer."));
        return;
      }
      notify('success', `${approve ? 'Approved' : 'Declined'}. ${request.staffName} has been told.`);
      setDeclining(false);
      setNote('');
      onAnswered();
    } catch (error) {
      notify('error', movementErrorText(error, "Couldn't save your answer."));
    } finally {
      setSaving(false);
    }
  };

  return (
    <li>
      <strong>{request.staffName}</strong> <StatusPill status={request.status} own={false} />
      <div>
        {request.staffType === 'TEACHER' ? 'Teacher' : 'Non-teaching staff'} ·{' '}
        {planned ? 'Asked beforehand' : 'Asked after the movement'} · sent {movementTime(request.createdAt)}
      </div>
      <div>{reviewRequestSummary(request)}</div>
      <div>{request.reason}</div>
      {planned && request.movementAt && <div>Exit recorded {movementTime(request.movementAt)}</div>}
      {(request.status === 'APPROVED' || request.status === 'DECLINED') && (
        <div>
          {request.reviewedByName || 'Admin'}, {movementTime(request.reviewedAt)}
          {quotedNote(request.reviewNote)}
        </div>
      )}
      {request.canReview &&
        (declining ? (
          <div>
            <KitField label="Why it's declined">
              <KitTextArea
                rows={2}
                maxLength={MOVEMENT_REASON_MAX}
                value={note}
                onChange={(e) => setNote(e.target.value)}
              />
            </KitField>
            <KitButton kind="ghost" onClick={() => setDeclining(false)}>
              Back
            </KitButton>
            <KitButton kind="danger" disabled={saving || !note.trim()} onClick={() => answer(false)}>
              {saving ? 'Saving…' : 'Decline'}
            </KitButton>
          </div>
        ) : (
          <div>
            <KitButton disabled={saving} onClick={() => answer(true)}>
              {saving ? 'Saving…' : 'Approve'}
            </KitButton>
            <KitButton kind="danger" disabled={saving} onClick={() => setDeclining(true)}>
              Decline
            </KitButton>
          </div>
        ))}
    </li>
  );
}

/** Movement requests by status, answered by the administrator or a holder of the attendance key. */
export function MovementApprovals() {
  const [tab, setTab] = useState<ApprovalTab>('PENDING');
  const query = useQuery(SCHOOL_MOVEMENT_REQUESTS, {
    variables: { ...(tab === 'ALL' ? {} : { status: tab }), limit: 200 },
    fetchPolicy: 'cache-and-network',
  });
  const items: Rec[] = query.data?.schoolMovementRequests?.items ?? [];
  return (
    <div role="region" aria-label="Request status">
      <KitTabs
        tabs={[
          ['PENDING', 'Waiting'],
          ['APPROVED', MOVEMENT_REQUEST_STATUS_LABELS.APPROVED],
          ['DECLINED', MOVEMENT_REQUEST_STATUS_LABELS.DECLINED],
          ['ALL', 'All'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {listState(query, items.length > 0, "Couldn't load the requests.") ??
        (items.length === 0 ? (
          <p>{tab === 'PENDING' ? 'Nothing waiting for approval' : 'No requests'}</p>
        ) : (
          <ul aria-label="Requests">
            {items.map((request) => (
              <ApprovalRow key={request.id} request={request} onAnswered={() => void query.refetch()} />
            ))}
          </ul>
        ))}
    </div>
  );
}

type StaffFilter = 'ALL' | 'TEACHERS' | 'NON_TEACHING';

/** The administrator's log of every staff movement, with the approvals tab. */
export function StaffMovementLog() {
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const [tab, setTab] = useState<'movements' | 'approvals'>('movements');
  const [filter, setFilter] = useState<StaffFilter>('ALL');
  const logs = useQuery(GET_SCHOOL_MOVEMENT_LOGS, {
    variables: { input: { school: schoolId, limit: 200, page: 1, sortOrder: 'DESC' } },
    skip: !schoolId || tab !== 'movements',
    fetchPolicy: 'cache-and-network',
  });
  const entries: Rec[] = (logs.data?.getSchoolMovementLogs?.items ?? []).filter(
    (e: Rec) => filter === 'ALL' || (filter === 'TEACHERS') === isTeacherStaffType(e.staff?.staffType),
  );
  return (
    <KitPage
      title="Staff Movement Log"
      hint="Geofence entries recorded across the school, and staff requests to leave or to have a movement approved"
    >
      <KitTabs
        tabs={[
          ['movements', 'Movements'],
          ['approvals', 'Approvals'],
        ]}
        value={tab}
        onChange={setTab}
      />
      {tab === 'approvals' ? (
        <MovementApprovals />
      ) : (
        <>
          <KitTabs
            tabs={[
              ['ALL', 'All Staff'],
              ['TEACHERS', 'Teachers'],
              ['NON_TEACHING', 'Non-Teaching Staff'],
            ]}
            value={filter}
            onChange={setFilter}
          />
          {listState(logs, entries.length > 0, "Couldn't load.") ??
            (entries.length === 0 ? (
              <p>No movement log entries yet</p>
            ) : (
              <ul aria-label="Staff movements">
                {entries.map((entry) => (
                  <li key={entry.id}>
                    <strong>
                      {formatPersonName(entry.staff)} — {movementEvent(entry.eventType).admin}
                    </strong>
                    <div>
                      {isTeacherStaffType(entry.staff?.staffType) ? 'Teacher' : 'Non-Teaching Staff'} ·{' '}
                      {timeAndDistance(entry)}
                    </div>
                    {entry.excuseReason && <div>Reason: {entry.excuseReason}</div>}
                    {entry.approvalRequest && (
                      <div>
                        {entry.approvalRequest.kind === 'PLANNED' ? 'Asked beforehand · ' : 'Approval asked · '}
                        {MOVEMENT_REQUEST_STATUS_LABELS[entry.approvalRequest.status] ?? entry.approvalRequest.status}
                      </div>
                    )}
                  </li>
                ))}
              </ul>
            ))}
        </>
      )}
    </KitPage>
  );
}
