import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitTabs, KitTextArea } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { REVIEW_MOVEMENT_REQUEST, SCHOOL_MOVEMENT_REQUESTS } from '../api/movements';
import {
  MOVEMENT_REASON_MAX,
  MOVEMENT_REQUEST_STATUS_LABELS,
  movementErrorText,
  movementTime,
  reviewRequestSummary,
} from '../utils/movements';
import { listState, MovementStatusPill, quotedNote, type Rec } from './movementListParts';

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
      <strong>{request.staffName}</strong> <MovementStatusPill status={request.status} own={false} />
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
