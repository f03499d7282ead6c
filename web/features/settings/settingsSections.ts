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
  /** Position of the section's block on the page, from the top. */
  body: number;
}

/** The side index in index order; the page body orders the blocks by `body`. */
export const settingsSections: readonly SettingsSectionEntry[] = [
  { id: 'profile', label: 'School Profile', icon: mdiAccountCircleOutline, body: 1 },
  { id: 'address', label: 'Address', icon: mdiMapMarkerOutline, body: 2 },
  { id: 'branding', label: 'Branding', icon: mdiPalette, body: 3 },
  { id: 'signature', label: 'Signature', icon: mdiSignatureFreehand, body: 4 },
  { id: 'system', label: 'System Configuration', icon: mdiCogOutline, body: 5 },
  { id: 'session', label: 'Session Settings', icon: mdiCalendarBlankOutline, body: 6 },
  { id: 'security', label: 'Security & Privacy', icon: mdiShieldLockOutline, body: 7 },
  { id: 'fees', label: 'Fees Structure', icon: mdiCurrencyUsd, body: 8 },
  { id: 'financePayments', label: 'Finance & Payments', icon: mdiCreditCardOutline, body: 30 },
  { id: 'attendance', label: 'Attendance Settings', icon: mdiClipboardCheckOutline, body: 9 },
  { id: 'teacherAttendance', label: 'Teacher Attendance', icon: mdiClipboardCheckOutline, body: 11 },
  { id: 'messaging', label: 'Messaging', icon: mdiPhoneMessageOutline, body: 10 },
  { id: 'idCards', label: 'ID Cards', icon: mdiCardAccountDetailsOutline, body: 12 },
  { id: 'reports', label: 'Report Preferences', icon: mdiChartBox, body: 14 },
  { id: 'cassScores', label: 'CASS Scores', icon: mdiCalculatorVariantOutline, body: 13 },
  { id: 'integration', label: 'Integration & API', icon: mdiApi, body: 15 },
  { id: 'dataManagement', label: 'Data Management', icon: mdiDatabaseOutline, body: 16 },
  { id: 'mobileApp', label: 'Mobile App Settings', icon: mdiCellphoneLink, body: 17 },
  { id: 'feedback', label: 'Feedback & Suggestions', icon: mdiMessageTextOutline, body: 18 },
  { id: 'support', label: 'Support & Help', icon: mdiLifebuoy, body: 19 },
  { id: 'sync', label: 'Sync & Data', icon: mdiSync, body: 20 },
  { id: 'controlRoom', label: 'Control Room', icon: mdiClipboardCheckOutline, body: 21 },
  { id: 'schoolAlerts', label: 'Early-Warning Alerts', icon: mdiAlertOutline, body: 22 },
  { id: 'riskWeights', label: 'Early-Warning Weights', icon: mdiAlertOutline, body: 23 },
  { id: 'gamification', label: 'Student Points', icon: mdiStarCircleOutline, body: 24 },
  { id: 'gradeLevels', label: 'Grade Levels', icon: mdiStarCircleOutline, body: 25 },
  { id: 'schoolHealthReport', label: 'School Health Report Settings', icon: mdiHeartPulse, body: 26 },
  { id: 'crossSchoolBenchmarking', label: 'Cross-School Benchmarking', icon: mdiScaleBalance, body: 27 },
  { id: 'backupRestore', label: 'Backup & Restore', icon: mdiBackupRestore, body: 28 },
  { id: 'continuity', label: 'Continuity', icon: mdiLifebuoy, body: 29 },
  { id: 'account', label: 'Account', icon: mdiAlertCircleOutline, body: 31 },
];

export const sectionById = (id: string): SettingsSectionEntry => settingsSections.find((s) => s.id === id)!;
