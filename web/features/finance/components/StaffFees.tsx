import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitPage } from '@/core/ui/compact/kit';
import { answerFailure, failureMessage, useNotify } from '@/core/ui/compact/kitHelpers';
import { Info } from '@/core/ui/kit/Info';
import { CREATE_PAYMENT } from '../api/financeOperations';
import { useFeeTypeNames } from '../hooks/useFeeTypeNames';
import type { PickedStudent } from '../types';
import { RecordInvoicePaymentDialog, type CreateAnswer } from './FinanceCreateDialogs';
import { Fees } from './Fees';

const FALLBACK = 'Could not record the payment.';

/**
 * The fees desk of staff holding MANAGE_FINANCES: the term's fees grid and payments against its
 * bills, all on the server; nothing is kept on this computer.
 */
export function StaffFees({ role }: { role: string }) {
  const schoolId = useSchoolIdForRole(role) ?? '';
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const paymentTypes = useFeeTypeNames(!isOnline);
  const [paying, setPaying] = useState<{ invoiceId: string; student: PickedStudent } | null>(null);
  const [refreshKey, setRefreshKey] = useState(0);
  const [createPayment, creating] = useMutation(CREATE_PAYMENT, { errorPolicy: 'all' });

  if (!isOnline) return <Info text="Fees need an internet connection." />;

  const record = async (input: Record<string, unknown>): Promise<CreateAnswer> => {
    let message: string | undefined;
    try {
      const answer = await createPayment({ variables: { input } });
      message = answerFailure(answer, FALLBACK) ?? (answer.data?.createPayment ? undefined : FALLBACK);
    } catch (error) {
      message = failureMessage({ error }) || FALLBACK;
    }
    if (message) {
      notify('error', message);
      return { ok: false, message };
    }
    notify('success', 'Payment recorded');
    setRefreshKey((k) => k + 1);
    return { ok: true };
  };

  return (
    <KitPage title="Fees">
      <Fees
        schoolId={schoolId}
        isOnline={isOnline}
        notify={notify}
        refreshKey={refreshKey}
        onRecordPayment={({ id, student }) => setPaying({ invoiceId: id, student })}
      />
      {paying && (
        <RecordInvoicePaymentDialog
          invoiceId={paying.invoiceId}
          presetStudent={paying.student}
          schoolId={schoolId}
          paymentTypes={paymentTypes}
          onClose={() => setPaying(null)}
          onCreate={record}
          creating={creating.loading}
        />
      )}
    </KitPage>
  );
}
