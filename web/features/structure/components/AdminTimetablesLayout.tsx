import { mdiAccountClockOutline, mdiCheckDecagramOutline, mdiOfficeBuildingOutline, mdiTimetable } from '@mdi/js';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { SectionFrame } from './SectionFrame';

const OTHER_PAGES = ['availability', 'facilities', 'validate'];

/** The fixed periods are the section's index, so their tab steps aside on the section's other pages. */
const onFixedPeriods = (pathname: string) =>
  pathname.split('/').includes('timetables') && !OTHER_PAGES.some((page) => pathname.includes(page));

/** The administrator's timetable section. */
export function AdminTimetablesLayout() {
  return (
    <SectionFrame
      header="Time Table"
      tabs={[
        {
          name: 'Fixed Periods',
          path: mdiTimetable,
          pathname: 'timetables',
          isActive: onFixedPeriods,
          to: adminLinks.timetables(),
        },
        {
          name: 'Teacher Availability',
          path: mdiAccountClockOutline,
          pathname: 'availability',
          to: adminLinks.teacherAvailability(),
        },
        {
          name: 'Shared Facilities',
          path: mdiOfficeBuildingOutline,
          pathname: 'facilities',
          to: adminLinks.sharedFacilities(),
        },
        {
          name: 'Validate Timetables',
          path: mdiCheckDecagramOutline,
          pathname: 'validate',
          to: adminLinks.timetableValidation(),
        },
      ]}
    />
  );
}
