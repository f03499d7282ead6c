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
  { id: 'messaging', label: 'Messaging', icon: mdiPhoneMessageOutline },
  { id: 'teacherAttendance', label: 'Teacher Attendance', icon: mdiClipboardCheckOutline },
  { id: 'idCards', label: 'ID Cards', icon: mdiCardAccountDetailsOutline },
  { id: 'cassScores', label: 'CASS Scores', icon: mdiCalculatorVariantOutline },
  { id: 'reports', label: 'Report Preferences', icon: mdiChartBox },
  { id: 'integration', label: 'Integration & API', icon: mdiApi },
  { id: 'dataManagement', label: 'Data Management', icon: mdiDatabaseOutline },
  { id: 'mobileApp', label: 'Mobile App Settings', icon: mdiCellphoneLink },
  { id: 'feedback', label: 'Feedback & Suggestions', icon: mdiMessageTextOutline },
  { id: 'support', label: 'Support & Help', icon: mdiLifebuoy },
  { id: 'sync', label: 'Sync & Data', icon: mdiSync },
  { id: 'controlRoom', label: 'Control Room', icon: mdiClipboardCheckOutline },
  { id: 'schoolAlerts', label: 'Early-Warning Alerts', icon: mdiAlertOutline },
  { id: 'riskWeights', label: 'Early-Warning Weights', icon: mdiAlertOutline },
  { id: 'gamification', label: 'Student Points', icon: mdiStarCircleOutline },
  { id: 'gradeLevels', label: 'Grade Levels', icon: mdiStarCircleOutline },
  { id: 'schoolHealthReport', label: 'School Health Report Settings', icon: mdiHeartPulse },
  { id: 'crossSchoolBenchmarking', label: 'Cross-School Benchmarking', icon: mdiScaleBalance },
  { id: 'backupRestore', label: 'Backup & Restore', icon: mdiBackupRestore },
  { id: 'continuity', label: 'Continuity', icon: mdiLifebuoy },
  { id: 'financePayments', label: 'Finance & Payments', icon: mdiCreditCardOutline },
  { id: 'account', label: 'Account', icon: mdiAlertCircleOutline },
];

export const sectionById = (id: string): SettingsSectionEntry => settingsSections.find((s) => s.id === id)!;
