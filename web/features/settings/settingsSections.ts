import {
  mdiAccountCircleOutline,
  mdiAlertCircleOutline,
  mdiAlertOutline,
  mdiApi,
  mdiBackupRestore,
  mdiCalculatorVariantOutline,
  mdiCalendarBlankOutline,
  mdiCardAccountDetailsOutline,
  mdiCellphoneLink,
  mdiChartBox,
  mdiClipboardCheckOutline,
  mdiCogOutline,
  mdiCreditCardOutline,
  mdiCurrencyUsd,
  mdiDatabaseOutline,
  mdiHeartPulse,
  mdiInformationOutline,
  mdiLifebuoy,
  mdiMapMarkerOutline,
  mdiMessageTextOutline,
  mdiPalette,
  mdiPhoneMessageOutline,
  mdiScaleBalance,
  mdiShieldLockOutline,
  mdiSignatureFreehand,
  mdiStarCircleOutline,
  mdiSync,
} from '@mdi/js';

export interface SettingsSectionEntry {
  id: string;
  label: string;
  icon: string;
  /** Its block is a panel another area registers under this id (`settingsPanels` in its `screens.ts`). */
  hosted?: true;
}

/** The sections in page order: the side index lists them as the page shows their blocks. */
export const settingsSections: readonly SettingsSectionEntry[] = [
  { id: 'profile', label: 'School Profile', icon: mdiAccountCircleOutline },
  { id: 'about', label: 'About the School', icon: mdiInformationOutline },
  { id: 'address', label: 'Address', icon: mdiMapMarkerOutline },
  { id: 'branding', label: 'Branding', icon: mdiPalette },
  { id: 'signature', label: 'Signature', icon: mdiSignatureFreehand },
  { id: 'system', label: 'System Configuration', icon: mdiCogOutline },
  { id: 'session', label: 'Session Settings', icon: mdiCalendarBlankOutline },
  { id: 'security', label: 'Security & Privacy', icon: mdiShieldLockOutline },
  { id: 'fees', label: 'Fees Structure', icon: mdiCurrencyUsd },
  { id: 'attendance', label: 'Attendance Settings', icon: mdiClipboardCheckOutline },
  { id: 'messaging', label: 'Messaging', icon: mdiPhoneMessageOutline, hosted: true },
  { id: 'teacherAttendance', label: 'Teacher Attendance', icon: mdiClipboardCheckOutline, hosted: true },
  { id: 'idCards', label: 'ID Cards', icon: mdiCardAccountDetailsOutline, hosted: true },
  { id: 'cassScores', label: 'CASS Scores', icon: mdiCalculatorVariantOutline, hosted: true },
  { id: 'reports', label: 'Report Preferences', icon: mdiChartBox },
  { id: 'integration', label: 'Integration & API', icon: mdiApi },
  { id: 'dataManagement', label: 'Data Management', icon: mdiDatabaseOutline },
  { id: 'mobileApp', label: 'Mobile App Settings', icon: mdiCellphoneLink },
  { id: 'feedback', label: 'Feedback & Suggestions', icon: mdiMessageTextOutline },
  { id: 'support', label: 'Support & Help', icon: mdiLifebuoy },
  { id: 'sync', label: 'Sync & Data', icon: mdiSync },
  { id: 'controlRoom', label: 'Control Room', icon: mdiClipboardCheckOutline, hosted: true },
  { id: 'schoolAlerts', label: 'Early-Warning Alerts', icon: mdiAlertOutline, hosted: true },
  { id: 'riskWeights', label: 'Early-Warning Weights', icon: mdiAlertOutline, hosted: true },
  { id: 'gamification', label: 'Student Points', icon: mdiStarCircleOutline, hosted: true },
  { id: 'gradeLevels', label: 'Grade Levels', icon: mdiStarCircleOutline, hosted: true },
  { id: 'schoolHealthReport', label: 'School Health Report Settings', icon: mdiHeartPulse, hosted: true },
  { id: 'crossSchoolBenchmarking', label: 'Cross-School Benchmarking', icon: mdiScaleBalance, hosted: true },
  { id: 'backupRestore', label: 'Backup & Restore', icon: mdiBackupRestore, hosted: true },
  { id: 'continuity', label: 'Continuity', icon: mdiLifebuoy, hosted: true },
  { id: 'financePayments', label: 'Finance & Payments', icon: mdiCreditCardOutline, hosted: true },
  { id: 'account', label: 'Account', icon: mdiAlertCircleOutline },
];

export const sectionById = (id: string): SettingsSectionEntry => settingsSections.find((s) => s.id === id)!;

/** Panels the areas supply inside a section of the page's own, by id: the school location map of "Attendance Settings". */
export const embeddedPanelIds: readonly string[] = ['schoolLocation', 'feeTypes'];

/** The ids whose blocks the areas supply, in page order. */
export const hostedPanelIds: readonly string[] = settingsSections.filter((s) => s.hosted).map((s) => s.id);
