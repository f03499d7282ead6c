import { useLocation } from 'react-router-dom';
import { StaffEmailConfirmation } from '@/features/people';

/** A staff member's e-mail confirmation block on its own, as the staff detail pages show it: `?staff=`. */
export function StaffEmailTestPage() {
  const staffId = new URLSearchParams(useLocation().search).get('staff') ?? '';
  return (
    <main style={{ padding: 16 }}>
      <StaffEmailConfirmation staffId={staffId} />
    </main>
  );
}
