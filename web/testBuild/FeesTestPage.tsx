import { useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { Fees } from '@/features/finance';

/**
 * The term fees grid on its own, as the Finance screen's "Fees" tab will host it; outside the
 * frames there is no toast area, so the page shows the grid's last notice itself.
 */
export function FeesTestPage() {
  const schoolId = useAppSelector((s) => String(s.school.school.id ?? ''));
  const isOnline = useOnlineStatus();
  const [notice, setNotice] = useState('');
  return (
    <main style={{ padding: 16 }}>
      <h1>Fees</h1>
      <p role="status" data-testid="fees-notice">
        {notice}
      </p>
      {schoolId && <Fees schoolId={schoolId} isOnline={isOnline} notify={(_, message) => setNotice(message)} />}
    </main>
  );
}
