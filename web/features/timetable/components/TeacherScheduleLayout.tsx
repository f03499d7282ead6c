import { mdiCalendarClock } from '@mdi/js';
import { SectionFrame } from '@/features/structure';

/** The teacher's schedule section. */
export function TeacherScheduleLayout() {
  return (
    <SectionFrame
      header="Schedule Manger"
      tabs={[{ name: 'Schedule', path: mdiCalendarClock, pathname: 'schedule', to: '.' }]}
    />
  );
}
