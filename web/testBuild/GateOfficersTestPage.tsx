import { GateOfficersPanel } from '@/features/attendance';
import { useNotify } from '@/core/ui/kit/useNotify';

/** The gate-officers panel on its own, with the app's toasts as its notifier, as the ID-card page hosts it. */
export function GateOfficersTestPage() {
  const notify = useNotify();
  return (
    <main style={{ padding: 16 }}>
      <GateOfficersPanel notify={notify} />
    </main>
  );
}
