/**
 * The screens this build has, by the names the route table uses. A route
 * whose screen is not listed here shows "Not available in this build"; each
 * feature area adds its screens here as it lands. Loaders keep this file
 * free of the screens themselves, so scripts can read it without a bundler.
 */
import type { ComponentType } from 'react';

// Each screen is its own component with its own props.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type ScreenModule = { default: ComponentType<any> };
export type ScreenLoader = () => Promise<ScreenModule>;

export const BUILT_SCREENS: Readonly<Record<string, ScreenLoader>> = {
  // The role frames, the notifications page and the delegated screens' index and frame.
  AdminLayout: () => import('@/core/shell/frames/AdminLayout'),
  TeacherLayout: () => import('@/core/shell/frames/TeacherLayout'),
  NonTeachingStaffLayout: () => import('@/core/shell/frames/NonTeachingStaffLayout'),
  NotificationsPage: () => import('@/core/shell/notifications/NotificationsPage'),
  StaffAdminHome: () => import('@/core/shell/permissions/StaffAdminHome'),
  StaffAdminFrame: () => import('@/core/shell/permissions/StaffAdminFrame'),
  StaffMovementApprovalsPage: () => import('@/core/shell/permissions/StaffMovementApprovalsPage'),
  // Sign-up and the school's set-up wizard.
  VerifyEmail: () => import('@/core/shell/signup/VerifyEmail').then((m) => ({ default: m.VerifyEmail })),
  Welcome: () => import('@/core/shell/signup/Welcome').then((m) => ({ default: m.Welcome })),
  Setup: () => import('@/core/shell/signup/Setup').then((m) => ({ default: m.Setup })),
  Signup: () => import('@/core/shell/signup/Signup').then((m) => ({ default: m.Signup })),
  TeacherSignupPage: () => import('@/core/shell/signup/TeacherSignup').then((m) => ({ default: m.TeacherSignupPage })),
  NonTeachingStaffSignupPage: () => import('@/core/shell/signup/TeacherSignup').then((m) => ({ default: m.NonTeachingStaffSignupPage })),
  SyncCentre: () => import('@/core/shell/syncCentre/SyncCentre'),
  // The frames' sync indicators.
  SyncStatusPill: () => import('@/core/shell/syncStatus/SyncStatusPill').then((m) => ({ default: m.SyncStatusPill })),
  ConnectionNotice: () => import('@/core/shell/syncStatus/ConnectionNotice').then((m) => ({ default: m.ConnectionNotice })),
  SavingIndicator: () => import('@/core/shell/syncStatus/SavingIndicator').then((m) => ({ default: m.SavingIndicator })),
  FetchStatus: () => import('@/core/shell/syncStatus/FetchStatus').then((m) => ({ default: m.FetchStatus })),
  // Settings of the three roles.
  Settings: () => import('@/core/shell/settings/Settings'),
  TeacherSettings: () => import('@/core/shell/settings/teacher/TeacherSettings'),
  NonTeachingStaffSettings: () => import('@/core/shell/settings/teacher/NonTeachingStaffSettings'),
  // The help centres.
  Help: () => import('@/core/shell/help/Help'),
  TeacherHelp: () => import('@/core/shell/help/TeacherHelp'),
  StaffHelp: () => import('@/core/shell/help/StaffHelp'),
};

export function isScreenBuilt(name: string): boolean {
  return Object.hasOwn(BUILT_SCREENS, name);
}
