/** A payment's ledger history and its corrections with a reason: reverse, mark reconciled, undo that. */
import { useMutation } from '@apollo/client';
import { MIN_CORRECTION_REASON } from '@qen/contract';
import { useState } from 'react';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { KitButton, KitField, KitInput, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { HistoryButton } from '@/features/ledger';
import { RECONCILE_PAYMENTS, REVERSE_PAYMENT, UNRECONCILE_PAYMENT } from '../api/financeScreenOperations';
import styles from './Finance.module.css';

export interface PaymentHistoryPanelProps {
  payment: { id: string; status?: unknown; reconciledAt?: unknown };
  onChanged: () => void;
}

type Open = 'reverse' | 'reconcile' | 'unreconcile' | null;

export function PaymentHistoryPanel({ payment, onChanged }: PaymentHistoryPanelProps) {
  const [open, setOpen] = useState<Open>(null);
  const engine = useOptionalSyncEngine();
  const run = useRunMutation();
  const [reverse, reversing] = useMutation(REVERSE_PAYMENT, { errorPolicy: 'all' });
  const [reconcile, reconciling] = useMutation(RECONCILE_PAYMENTS, { errorPolicy: 'all' });
  const [unreconcile, unreconciling] = useMutation(UNRECONCILE_PAYMENT, { errorPolicy: 'all' });
  const correctable = payment.status === 'SUCCESSFUL';
  const reconciled = !!payment.reconciledAt;
  const close = () => setOpen(null);

  /** After a correction the local copy is pulled at once, so the lists read what the server keeps. */
  const settle = async (answer: unknown) => {
    if (answer === undefined) return;
    await engine?.syncOne('payments').catch(() => undefined);
    close();
    onChanged();
  };

  return (
    <div className={styles.tabs}>
      <HistoryButton model="Payment" id={payment.id} title="History of this payment" />
      {correctable && !reconciled && (
        <KitButton kind="ghost" onClick={() => setOpen('reconcile')}>
          Mark reconciled
        </KitButton>
      )}
      {correctable && reconciled && (
        <KitButton kind="ghost" onClick={() => setOpen('unreconcile')}>
          Undo reconciled
        </KitButton>
      )}
      {correctable && (
        <KitButton kind="danger" onClick={() => setOpen('reverse')}>
          Reverse
        </KitButton>
      )}
      {open === 'reverse' && (
        <ReasonDialog
          title="Reverse this payment"
          hint="The payment stays in the list, marked reversed, and stops counting towards the student's bill. It can't be undone: if the payment was right after all, record it again. Reversing an online payment does not send the money back."
          label="Why is it being reversed?"
          saveLabel="Reverse payment"
          saving={reversing.loading}
          onClose={close}
          onSave={async (reason) =>
            settle(await run(reverse({ variables: { id: payment.id, reason } }), 'Payment reversed'))
          }
        />
      )}
      {open === 'reconcile' && (
        <ReconcileDialog
          saving={reconciling.loading}
          onClose={close}
          onSave={async (reference, note) =>
            settle(
              await run(
                reconcile({ variables: { input: { ids: [payment.id], reference, note: note || null } } }),
                'Payment marked reconciled',
              ),
            )
          }
        />
      )}
      {open === 'unreconcile' && (
        <ReasonDialog
          title="Undo reconciled"
          label="Why is the reconciliation being undone?"
          saveLabel="Undo"
          saving={unreconciling.loading}
          onClose={close}
          onSave={async (reason) =>
            settle(await run(unreconcile({ variables: { id: payment.id, reason } }), 'Reconciliation undone'))
          }
        />
      )}
    </div>
  );
}

export interface ReasonDialogProps {
  title: string;
  hint?: string;
  label: string;
  saveLabel: string;
  saving: boolean;
  onClose: () => void;
  onSave: (reason: string) => void;
}

export function ReasonDialog({ title, hint, label, saveLabel, saving, onClose, onSave }: ReasonDialogProps) {
  const [reason, setReason] = useState('');
  const trimmed = reason.trim();
  return (
    <KitModal
      title={title}
      onClose={onClose}
      onSave={() => onSave(trimmed)}
      saving={saving}
      saveLabel={saveLabel}
      canSave={trimmed.length >= MIN_CORRECTION_REASON}
    >
      {hint && <p className={styles.muted}>{hint}</p>}
      <KitField label={label} hint="Kept with the payment and shown in the ledger.">
        <KitTextArea autoFocus value={reason} onChange={(e) => setReason(e.target.value)} />
      </KitField>
    </KitModal>
  );
}

export interface ReconcileDialogProps {
  saving: boolean;
  onClose: () => void;
  onSave: (reference: string, note: string) => void;
}

export function ReconcileDialog({ saving, onClose, onSave }: ReconcileDialogProps) {
  const [reference, setReference] = useState('');
  const [note, setNote] = useState('');
  return (
    <KitModal
      title="Mark as reconciled"
      onClose={onClose}
      onSave={() => onSave(reference.trim(), note.trim())}
      saving={saving}
      saveLabel="Mark reconciled"
      canSave={reference.trim() !== ''}
    >
      <KitField
        label="Statement or till reference"
        hint="The reference on the bank statement or till record this payment was matched to."
      >
        <KitInput autoFocus value={reference} onChange={(e) => setReference(e.target.value)} />
      </KitField>
      <KitField label="Note (optional)">
        <KitTextArea value={note} onChange={(e) => setNote(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
