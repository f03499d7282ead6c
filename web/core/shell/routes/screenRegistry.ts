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
  // Sign-up and the school's set-up wizard.
  VerifyEmail: () => import('@/core/shell/signup/VerifyEmail').then((m) => ({ default: m.VerifyEmail })),
  Welcome: () => import('@/core/shell/signup/Welcome').then((m) => ({ default: m.Welcome })),
  Setup: () => import('@/core/shell/signup/Setup').then((m) => ({ default: m.Setup })),
  Signup: () => import('@/core/shell/signup/Signup').then((m) => ({ default: m.Signup })),
  TeacherSignupPage: () => import('@/core/shell/signup/TeacherSignup').then((m) => ({ default: m.TeacherSignupPage })),
  NonTeachingStaffSignupPage: () => import('@/core/shell/signup/TeacherSignup').then((m) => ({ default: m.NonTeachingStaffSignupPage })),
};

export function isScreenBuilt(name: string): boolean {
  return Object.hasOwn(BUILT_SCREENS, name);
}
