/**
 * Every route of the administrator's staff section with the tab it selects and the side entry it
 * marks (null: none), shared by the frame's unit test and the staff journey.
 */
const ID = '0123456789abcdef01234567';

export const STAFF_SECTION_ROUTES: ReadonlyArray<readonly [path: string, tab: string, entry: string | null]> = [
  // The bare section path shows the teachers list without marking an entry.
  ['', 'Teachers', null],
  ['teachers', 'Teachers', 'Teachers'],
  ['teachers/pending', 'Teachers', 'Pending Approvals'],
  ['teachers/period-attendance', 'Teachers', 'Class Period Attendance'],
  ['teachers/attendance', 'Teachers', 'Attendance'],
  ['teachers/workloads', 'Teachers', 'Workloads'],
  ['teachers/new', 'Teachers', 'Teachers'],
  ['teachers/availability', 'Teachers', 'Teacher Availability'],
  ['teachers/availability-conflicts', 'Teachers', 'Availablity Conflicts'],
  [`teachers/edit/${ID}`, 'Teachers', 'Teachers'],
  [`teachers/${ID}`, 'Teachers', 'Teachers'],
  ['non-teaching-staff', 'Non-Teaching Staff', 'Non-Teaching Staff'],
  ['non-teaching-staff/pending', 'Non-Teaching Staff', 'Pending Approvals'],
  ['non-teaching-staff/attendance', 'Non-Teaching Staff', 'Attendance'],
  ['non-teaching-staff/new', 'Non-Teaching Staff', 'Non-Teaching Staff'],
  [`non-teaching-staff/edit/${ID}`, 'Non-Teaching Staff', 'Non-Teaching Staff'],
  [`non-teaching-staff/${ID}`, 'Non-Teaching Staff', 'Non-Teaching Staff'],
  ['duties', 'Duties', null],
  ['accountability', 'Accountability', null],
  ['id-cards', 'ID Cards', null],
];
