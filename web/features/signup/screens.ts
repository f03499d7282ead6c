import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    // Sign-up, the school account's sign-in page that carries it, and the school's set-up wizard.
    AdminLogin: () => import('./AdminLogin').then((m) => ({ default: m.AdminLogin })),
    VerifyEmail: () => import('./VerifyEmail').then((m) => ({ default: m.VerifyEmail })),
    Welcome: () => import('./Welcome').then((m) => ({ default: m.Welcome })),
    Setup: () => import('./Setup').then((m) => ({ default: m.Setup })),
    Signup: () => import('./Signup').then((m) => ({ default: m.Signup })),
    TeacherSignupPage: () => import('./TeacherSignup').then((m) => ({ default: m.TeacherSignupPage })),
    NonTeachingStaffSignupPage: () =>
      import('./TeacherSignup').then((m) => ({ default: m.NonTeachingStaffSignupPage })),
  },
};
