// The time model of timetabling, which the availability, class timetable, validation and schedule screens share.
export {
  SCHOOL_DAYS,
  formatClockTime,
  parseClockTime,
  periodRange,
  type PeriodRange,
  type SchoolDay,
} from './utils/clockTime';
export {
  addWindow,
  daysWithWindows,
  isAllowedAt,
  mergeWindows,
  subtractWindow,
  windowStatus,
  type AvailabilityTimes,
  type AvailabilityWindow,
  type WindowStatus,
} from './utils/windows';
export {
  isTrueFlag,
  parseConstraintDays,
  parseJsonList,
  periodLabel,
  type PeriodEvent,
  type PeriodRef,
  type TimetableDay,
  type TimetablePeriod,
} from './utils/week';
export {
  facilityLessonTimesOf,
  fixedSchedulesOf,
  idOf,
  lessonsOutsideWindows,
  teacherIdOf,
  teacherTimesOf,
  type ClassSubjectLabels,
  type FixedScheduleEntry,
  type LessonOutsideWindows,
} from './utils/availability';
export { DEFAULT_FIXED_WEEK } from './utils/fixedWeek';
export { useTimetablePeriods, type CategoryPeriods } from './hooks/useTimetablePeriods';
export { useTeacherAvailabilityRecords } from './hooks/useTeacherAvailabilityRecords';
export { useClassSubjectLabels } from './hooks/useClassSubjectLabels';
// The availability panels other areas embed: the teacher edit and detail screens, the facility edit screen.
export { TeacherAvailabilityPanel } from './components/TeacherAvailabilityPanel';
export { TeacherAvailabilitySummary } from './components/TeacherAvailabilitySummary';
export { FacilityAvailabilityPanel } from './components/FacilityAvailabilityPanel';
export { useSchoolDayStatus } from './hooks/useSchoolDayStatus';
export { noClassesText, type ClosedDay } from './utils/teacherSchedule';
// The teacher's home shows today's lessons from the same week the schedule screen reads.
export { GET_TEACHER_SCHEDULE } from './api/teacherSchedule';
export { slotTitle, type ScheduledSlot } from './utils/teacherSchedule';
