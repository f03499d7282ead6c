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
  AdminLayout: () => import('@/core/app/frames/AdminLayout'),
  TeacherLayout: () => import('@/core/app/frames/TeacherLayout'),
  NonTeachingStaffLayout: () => import('@/core/app/frames/NonTeachingStaffLayout'),
  NotificationsPage: () => import('@/core/app/notifications/NotificationsPage'),
  StaffAdminHome: () => import('@/core/app/permissions/StaffAdminHome'),
  StaffAdminFrame: () => import('@/core/app/permissions/StaffAdminFrame'),
  StaffMovementApprovalsPage: () => import('@/core/app/permissions/StaffMovementApprovalsPage'),
  // Sign-up and the school's set-up wizard.
  VerifyEmail: () => import('@/features/signup/VerifyEmail').then((m) => ({ default: m.VerifyEmail })),
  Welcome: () => import('@/features/signup/Welcome').then((m) => ({ default: m.Welcome })),
  Setup: () => import('@/features/signup/Setup').then((m) => ({ default: m.Setup })),
  Signup: () => import('@/features/signup/Signup').then((m) => ({ default: m.Signup })),
  TeacherSignupPage: () => import('@/features/signup/TeacherSignup').then((m) => ({ default: m.TeacherSignupPage })),
  NonTeachingStaffSignupPage: () => import('@/features/signup/TeacherSignup').then((m) => ({ default: m.NonTeachingStaffSignupPage })),
  SyncCentre: () => import('@/core/app/syncCentre/SyncCentre'),
  // The frames' sync indicators.
  SyncStatusPill: () => import('@/core/app/syncStatus/SyncStatusPill').then((m) => ({ default: m.SyncStatusPill })),
  ConnectionNotice: () => import('@/core/app/syncStatus/ConnectionNotice').then((m) => ({ default: m.ConnectionNotice })),
  SavingIndicator: () => import('@/core/app/syncStatus/SavingIndicator').then((m) => ({ default: m.SavingIndicator })),
  FetchStatus: () => import('@/core/app/syncStatus/FetchStatus').then((m) => ({ default: m.FetchStatus })),
  // Settings of the three roles.
  Settings: () => import('@/features/settings/Settings'),
  TeacherSettings: () => import('@/features/settings/teacher/TeacherSettings'),
  NonTeachingStaffSettings: () => import('@/features/settings/teacher/NonTeachingStaffSettings'),
  // The help centres.
  Help: () => import('@/features/help/Help'),
  TeacherHelp: () => import('@/features/help/TeacherHelp'),
  StaffHelp: () => import('@/features/help/StaffHelp'),
};

export function isScreenBuilt(name: string): boolean {
  return Object.hasOwn(BUILT_SCREENS, name);
}
