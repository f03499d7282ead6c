import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    Ledger: () => import('./components/Ledger').then((m) => ({ default: m.Ledger })),
    // Frame pieces other areas mount by name beside a record or a student.
    HistoryButton: () => import('./components/HistoryButton').then((m) => ({ default: m.HistoryButton })),
    StudentRecordHistoryButton: () =>
      import('./components/StudentRecordHistoryButton').then((m) => ({ default: m.StudentRecordHistoryButton })),
  },
};
