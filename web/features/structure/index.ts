// What other areas use of the school's structure: class levels, education systems and the session-and-term choice.
export { classLevelName } from './utils/classLevelName';
export { EDUCATION_SYSTEM_PRESETS, type EducationCategory, type EducationSystem } from './utils/educationSystem';
export { validateEducationSystem } from './utils/validateEducationSystem';
export {
  NO_TERM,
  nameWithSession,
  resolveTermFilter,
  sessionLabel,
  termChoicesAcrossSessions,
  type SessionOption,
  type SessionTerm,
  type SessionTermChoice,
} from './utils/sessions';
export { ClassSelector, type ClassSelectorProps } from './components/ClassSelector';
export {
  desktopSystem,
  getCurrentLocation,
  type DesktopSystem,
  type LocationFix,
  type LocationResult,
} from './utils/getCurrentLocation';
export { SessionTermFilter, type SessionTermFilterProps } from './components/SessionTermFilter';
export { useSessionTermOptions, type SessionTermOptions } from './hooks/useSessionTermOptions';
export {
  useClassLevelName,
  useEducationSystemLevels,
  type EducationSystemLevels,
} from './hooks/useEducationSystemLevels';
export { EducationSystemBuilder, type EducationSystemBuilderProps } from './components/EducationSystemBuilder';
export { useTeacherClass, withAcademicStats, type TeacherClass } from './hooks/useTeacherClass';
export { useAdminClassContext, type AdminClassContextValue } from './hooks/adminClassContext';
export { ClassButton, type ClassButtonProps } from './components/ClassButton';
export { TeacherSubjectAssignments, type TeacherSubjectAssignmentsProps } from './components/TeacherSubjectAssignments';
export { SectionFrame, type LinkTab } from './components/SectionFrame';
