import { mdiCalendarRange } from '@mdi/js';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { SectionFrame } from './SectionFrame';

/** The administrator's session manager. */
export function AdminSessionsLayout() {
  return (
    <SectionFrame
      header="SESSION MANAGER"
      tabs={[{ name: 'Sessions', path: mdiCalendarRange, pathname: 'sessions', to: adminLinks.sessions() }]}
    />
  );
}
