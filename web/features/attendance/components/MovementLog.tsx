import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import type { RootState } from '@/core/app/store/store';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitButton, KitPage, KitTabs } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CANCEL_MOVEMENT_REQUEST, GET_MY_MOVEMENT_LOGS, MY_MOVEMENT_REQUESTS } from '../api/movements';
import { movementErrorText, movementEvent, movementTime, ownRequestSummary } from '../utils/movements';
import { listState, MovementStatusPill, quotedNote, timeAndDistance, type Rec } from './movementListParts';
import { AskToLeaveForm } from './AskToLeaveForm';
import { MovementReasonForm } from './MovementReasonForm';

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
                    {request && <MovementStatusPill status={request.status} own />}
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
                      <MovementReasonForm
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
                  <strong>{ownRequestSummary(request)}</strong> <MovementStatusPill status={request.status} own />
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
