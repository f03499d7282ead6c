/** The administrator's staff section: its tabs and their side entries, each below admin/staff. */

export interface StaffSectionNav {
  name: string;
  /** Where the entry leads, below admin/staff. */
  target: string;
  /** Marked when the path contains this text… */
  pathname: string;
  /** …and none of these segments. */
  disableIn?: readonly string[];
}

export interface StaffSectionTab {
  name: string;
  tab: string;
  navs: readonly StaffSectionNav[];
}

export const STAFF_SECTION_TABS: readonly StaffSectionTab[] = [
  {
    name: 'Teachers',
    tab: 'teachers',
    navs: [
      {
        name: 'Teachers',
        target: 'teachers',
        pathname: 'teachers',
        // The lesson board is its own entry, so "attendance" inside its segment counts too.
        disableIn: [
          'pending',
          'availability',
          'availability-conflicts',
          'attendance',
          'period-attendance',
          'workloads',
        ],
      },
      { name: 'Pending Approvals', target: 'teachers/pending', pathname: 'teachers/pending' },
      {
        name: 'Teacher Availability',
        target: 'teachers/availability',
        pathname: 'teachers/availability',
        disableIn: ['availability-conflicts'],
      },
      {
        name: 'Availablity Conflicts',
        target: 'teachers/availability-conflicts',
        pathname: 'teachers/availability-conflicts',
      },
      { name: 'Attendance', target: 'teachers/attendance', pathname: 'teachers/attendance' },
      {
        name: 'Class Period Attendance',
        target: 'teachers/period-attendance',
        pathname: 'teachers/period-attendance',
      },
      { name: 'Workloads', target: 'teachers/workloads', pathname: 'teachers/workloads' },
    ],
  },
  {
    name: 'Non-Teaching Staff',
    tab: 'non-teaching-staff',
    navs: [
      {
        name: 'Non-Teaching Staff',
        target: 'non-teaching-staff',
        pathname: 'non-teaching-staff',
        disableIn: ['pending', 'attendance'],
      },
      { name: 'Pending Approvals', target: 'non-teaching-staff/pending', pathname: 'non-teaching-staff/pending' },
      { name: 'Attendance', target: 'non-teaching-staff/attendance', pathname: 'non-teaching-staff/attendance' },
    ],
  },
  { name: 'Duties', tab: 'duties', navs: [] },
  { name: 'Accountability', tab: 'accountability', navs: [] },
  { name: 'ID Cards', tab: 'id-cards', navs: [] },
];
