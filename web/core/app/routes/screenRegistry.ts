/**
 * The screens this build has, by the names the route table uses. A route
 * whose screen is not listed shows "Not available in this build". The
 * application's own screens are listed here; each feature area lists its
 * own in `features/<area>/screens.ts`, and `builtScreens.ts` merges them.
 * Loaders keep these lists free of the screens themselves, so scripts can
 * read them without a bundler.
 */
import type { ComponentType } from 'react';

// Each screen is its own component with its own props.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type ScreenModule = { default: ComponentType<any> };
export type ScreenLoader = () => Promise<ScreenModule>;
export type ScreenList = Readonly<Record<string, ScreenLoader>>;

/** What one area registers, each list by registry name. */
export interface AreaScreens {
  /** Screens the route rows name, and pieces of the frames (shown where the frame asks for them). */
  screens?: ScreenList;
  /** Panels the settings pages host, by the names of the settings index. */
  settingsPanels?: ScreenList;
}

/** Frame pieces: the frames show them when the build has them, so the route rows do not name them. */
export const FRAME_PIECES: readonly string[] = [
  'SyncStatusPill',
  'ConnectionNotice',
  'SavingIndicator',
  'FetchStatus',
  'ContinuityBanner',
  'ScheduledBackup',
  'DownloadCenter',
  // The set-up wizard's session step, which the structure area supplies.
  'SessionSetupStep',
  // The set-up wizard's attendance step, which the attendance area supplies.
  'AttendanceSettingsSetup',
  // What the student profile hosts of other areas: the message and disciplinary-action dialogs
  // and the record-history button.
  'StudentMessageDialog',
  'DisciplinaryActionDialog',
  'StudentRecordHistoryButton',
  // The ledger's history button of one record (the incident acknowledgements show it).
  'HistoryButton',
  // The question editor's import panel, which the document import supplies.
  'ImportQuestionsPanel',
  // The staff roster's lesson-cover dialog, which the cover planning supplies.
  'CoverPlanDialog',
  // The delegated movement approvals' list, which the attendance area supplies.
  'MovementApprovals',
  // The question view's grade list and individual script, which the grades area supplies.
  'TeacherGrades',
  'StudentPerformance',
];

export const APP_SCREENS: AreaScreens = {
  screens: {
    // The role frames, the notifications page and the delegated screens' index and frame.
    AdminLayout: () => import('@/core/app/frames/AdminLayout'),
    TeacherLayout: () => import('@/core/app/frames/TeacherLayout'),
    NonTeachingStaffLayout: () => import('@/core/app/frames/NonTeachingStaffLayout'),
    NotificationsPage: () => import('@/core/app/notifications/NotificationsPage'),
    StaffAdminHome: () => import('@/core/app/permissions/StaffAdminHome'),
    StaffAdminFrame: () => import('@/core/app/permissions/StaffAdminFrame'),
    StaffMovementApprovalsPage: () => import('@/core/app/permissions/StaffMovementApprovalsPage'),
    SyncCentre: () => import('@/core/app/syncCentre/SyncCentre'),
    // The frames' sync indicators.
    SyncStatusPill: () => import('@/core/app/syncStatus/SyncStatusPill').then((m) => ({ default: m.SyncStatusPill })),
    ConnectionNotice: () =>
      import('@/core/app/syncStatus/ConnectionNotice').then((m) => ({ default: m.ConnectionNotice })),
    SavingIndicator: () =>
      import('@/core/app/syncStatus/SavingIndicator').then((m) => ({ default: m.SavingIndicator })),
    FetchStatus: () => import('@/core/app/syncStatus/FetchStatus').then((m) => ({ default: m.FetchStatus })),
  },
};

/** Everything the areas register, by kind. */
export interface MergedScreens {
  screens: Record<string, ScreenLoader>;
  settingsPanels: Record<string, ScreenLoader>;
}

/**
 * Merges the areas' lists by name, each kind apart; a name is one thing only, screen or panel.
 * @param areas each area's name (for the message) and what it registers
 * @throws when two lists register the same name, naming both areas
 */
export function mergeScreenLists(areas: ReadonlyArray<readonly [area: string, AreaScreens]>): MergedScreens {
  const merged: MergedScreens = { screens: {}, settingsPanels: {} };
  const owner = new Map<string, string>();
  for (const [area, lists] of areas) {
    for (const kind of ['screens', 'settingsPanels'] as const) {
      for (const [name, loader] of Object.entries(lists[kind] ?? {})) {
        const first = owner.get(name);
        if (first !== undefined)
          throw new Error(`The screen name "${name}" is registered twice (by ${first} and by ${area}).`);
        owner.set(name, area);
        merged[kind][name] = loader;
      }
    }
  }
  return merged;
}

/** The area name of a `features/<area>/screens.ts` path, as the glob or the file system lists it. */
export function areaOfScreensFile(file: string): string {
  const match = /features\/([^/]+)\/screens\.ts$/.exec(file);
  if (!match) throw new Error(`Not an area's screens file: ${file}`);
  return match[1];
}
