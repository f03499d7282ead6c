/** The statuses an administrator sets on a lesson's attendance record, in the order the board offers them. */
export const PERIOD_MARK_STATUSES = ['PRESENT', 'ABSENT', 'EXCUSED', 'CANCELLED'] as const;
export type PeriodMarkStatus = (typeof PERIOD_MARK_STATUSES)[number];

/** What the page reads of a lesson's attendance record (the administrator's board adds `checkInBy`). */
export const PERIOD_ATTENDANCE_SELECTION = `
  id
  day
  period
  date
  event
  timeStart
  timeEnd
  status
  checkInAt
  note
  teacher { id firstName lastName }
  classSection { id section }
  subject { id name }
  facility { id name }
`;

/** The answer of making a day's lesson records. */
export const MATERIALIZED_DAY_SELECTION = 'date created existing skippedWeekend outsideTerm';
