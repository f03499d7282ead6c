import { useState } from 'react';
import { KitButton, KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import type { ScholarshipAnswer } from '../hooks/useScholarships';
import { calendarDayText } from '../utils/financeScreen';
import { financeStudentName, formatAmount } from '../utils/money';
import { scholarshipStatus, type Scholarship } from '../utils/scholarships';
import { DetailRow } from './FinanceModal';
import { ScholarshipStatusBadge, ScholarshipTypeBadge } from './ScholarshipBadges';

export interface ScholarshipDetailDialogProps {
  scholarship: Scholarship;
  onClose: () => void;
  onEdit: (scholarship: Scholarship) => void;
  revokeScholarship: (id: string, reason?: string) => Promise<ScholarshipAnswer>;
  onRevoked: () => void;
}

/** One scholarship's details; one that is not revoked may be edited or revoked with a reason. */
export function ScholarshipDetailDialog({
  scholarship: s,
  onClose,
  onEdit,
  revokeScholarship,
  onRevoked,
}: ScholarshipDetailDialogProps) {
  const notify = useNotify();
  const [confirming, setConfirming] = useState(false);
  const [reason, setReason] = useState('');
  const [revoking, setRevoking] = useState(false);
  const revoked = scholarshipStatus(s) === 'REVOKED';

  const confirmRevoke = async () => {
    setRevoking(true);
    const answer = await revokeScholarship(s.id, reason.trim() || undefined);
    setRevoking(false);
    if (!answer.ok) return notify('error', answer.message);
    notify('success', 'Scholarship revoked');
    onClose();
    onRevoked();
  };

  // A revoked scholarship is final: its window offers no actions, only the corner's close.
  const footer = revoked ? null : confirming ? (
    <>
      <KitButton kind="ghost" onClick={() => setConfirming(false)}>
        Cancel
      </KitButton>
      <KitButton kind="danger" disabled={revoking} onClick={() => void confirmRevoke()}>
        {revoking ? 'Revoking…' : 'Confirm Revoke'}
      </KitButton>
    </>
  ) : (
    <>
      <KitButton kind="danger" onClick={() => setConfirming(true)}>
        {' Revoke'}
      </KitButton>
      <KitButton
        onClick={() => {
          onClose();
          onEdit(s);
        }}
      >
        {' Edit'}
      </KitButton>
    </>
  );

  return (
    <KitModal
      title={financeStudentName(s.student)}
      onClose={onClose}
      footer={footer ?? <></>}
      dismissible
      outsideCloses={!confirming}
    >
      <DetailRow label="Scholarship">{s.name}</DetailRow>
      {s.type && (
        <DetailRow label="Type">
          <ScholarshipTypeBadge type={s.type} />
        </DetailRow>
      )}
      <DetailRow label="Amount">{formatAmount(s.amount)}</DetailRow>
      {s.sponsor && <DetailRow label="Sponsor">{s.sponsor}</DetailRow>}
      {s.eligibilityCriteria && <DetailRow label="Eligibility">{s.eligibilityCriteria}</DetailRow>}
      {s.description && <DetailRow label="Description">{s.description}</DetailRow>}
      {s.awardedDate && <DetailRow label="Awarded">{calendarDayText(s.awardedDate)}</DetailRow>}
      {s.expirationDate && <DetailRow label="Expires">{calendarDayText(s.expirationDate)}</DetailRow>}
      <DetailRow label="Status">
        <ScholarshipStatusBadge scholarship={s} />
      </DetailRow>
      {revoked && s.revokedReason && <DetailRow label="Revoke Reason">{s.revokedReason}</DetailRow>}
      {confirming && (
        <KitField label="Reason (optional)">
          <KitTextArea
            placeholder="Why is this scholarship being revoked?"
            value={reason}
            onChange={(e) => setReason(e.target.value)}
          />
        </KitField>
      )}
    </KitModal>
  );
}
