import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    SchoolHealthReportDashboard: () =>
      import('./components/SchoolHealthReportDashboard').then((m) => ({ default: m.SchoolHealthReportDashboard })),
    StaffHealthReport: () => import('./components/StaffHealthReport').then((m) => ({ default: m.StaffHealthReport })),
    CrossSchoolBenchmarkDashboard: () =>
      import('./components/CrossSchoolBenchmarkDashboard').then((m) => ({ default: m.CrossSchoolBenchmarkDashboard })),
  },
  settingsPanels: {
    schoolHealthReport: () =>
      import('./components/SchoolHealthReportSettings').then((m) => ({ default: m.SchoolHealthReportSettings })),
    crossSchoolBenchmarking: () =>
      import('./components/CrossSchoolBenchmarkingSettings').then((m) => ({
        default: m.CrossSchoolBenchmarkingSettings,
      })),
  },
};
