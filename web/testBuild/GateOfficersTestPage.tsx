import { useState } from 'react';
import { GateOfficersPanel, type GateNotify } from '@/features/attendance';

/** The gate-officers panel on its own, as the ID-card page hosts it, with its notices shown as a line. */
export function GateOfficersTestPage() {
  const [notice, setNotice] = useState<{ result: string; message: string } | null>(null);
  const notify: GateNotify = (result, message) => setNotice({ result, message });
  return (
    <main style={{ padding: 16 }}>
      {notice && (
        <p role="status" data-result={notice.result}>
          {notice.message}
        </p>
      )}
      <GateOfficersPanel notify={notify} />
    </main>
  );
}
