/**
 * The screens of each role tree as plain data: paths, the registry name of
 * each screen, fixed props and the online-only mark. Kept free of React so
 * that the missing-screens script can read it; `buildRoutes` turns it into
 * router entries.
 */

export interface RouteDeclaration {
  path?: string;
  index?: true;
  /** The screen's name in the screen registry. */
  screen?: string;
  /** Fixed props the route passes to its screen. */
  props?: Readonly<Record<string, unknown>>;
  /** The screen needs the school server to load and save. */
  needsConnection?: true;
  /** Wraps the screen in another registered screen (a context provider around a section shell). */
  provider?: string;
  children?: RouteDeclaration[];
}

/** Interhouse sports meets: the same group sits in all three role trees. */
export function sportsRoutes(): RouteDeclaration {
  return {
    path: 'sports',
    children: [
      { index: true, screen: 'SportsMeets' },
      {
        path: ':meetId',
        screen: 'SportsMeetLayout',
        provider: 'SportsMeetProvider',
        children: [
          { index: true, screen: 'SportsMeetOverview' },
          { path: 'overview', screen: 'SportsMeetOverview' },
          { path: 'houses', screen: 'SportsMeetHouses' },
          { path: 'events', screen: 'SportsMeetEvents' },
          { path: 'athletes', screen: 'SportsMeetAthletes' },
          { path: 'heats', screen: 'SportsMeetHeats' },
          { path: 'results', screen: 'SportsMeetResults' },
          { path: 'awards', screen: 'SportsMeetAwards' },
          { path: 'officials', screen: 'SportsMeetOfficials' },
          { path: 'scoreboard', screen: 'SportsMeetScoreboard' },
          { path: 'display', screen: 'SportsBigScreen' },
        ],
      },
    ],
  };
}

/** Below /admin. The frame is the layout around all of them. */
export function adminTree(): RouteDeclaration[] {
  return [{ index: true, screen: 'AdminMain' }, sportsRoutes()];
}

/** Below /teacher. */
export function teacherTree(): RouteDeclaration[] {
  return [{ index: true, screen: 'TeacherDashboard' }, sportsRoutes()];
}

/** Below /non-teaching-staff; the whole tree is online-only through its root. */
export function staffTree(): RouteDeclaration[] {
  return [{ index: true, screen: 'NonTeachingStaffDashboard' }, sportsRoutes()];
}

export const ROLE_LAYOUTS = {
  admin: 'AdminLayout',
  teacher: 'TeacherLayout',
  'non-teaching-staff': 'NonTeachingStaffLayout',
} as const;

/** Top-level routes whose screens belong to other parts of the application. */
export function publicScreenRoutes(): RouteDeclaration[] {
  return [
    { path: 'verify-email', screen: 'VerifyEmail' },
    { path: 'kiosk/class/:deviceKey', screen: 'ClassroomKiosk' },
    { path: 'welcome', children: [{ index: true, screen: 'Welcome' }, { path: 'setup', screen: 'Setup' }] },
    {
      path: 'signup',
      screen: 'Signup',
      children: [
        { path: 'teacher', screen: 'TeacherSignupPage' },
        { path: 'non-teaching', screen: 'NonTeachingStaffSignupPage' },
      ],
    },
  ];
}

/** Every registry name the route table uses, each once, in table order. */
export function declaredScreens(): string[] {
  const names = new Set<string>();
  const visit = (routes: readonly RouteDeclaration[]) => {
    for (const route of routes) {
      if (route.provider) names.add(route.provider);
      if (route.screen) names.add(route.screen);
      if (route.children) visit(route.children);
    }
  };
  visit(publicScreenRoutes());
  for (const layout of Object.values(ROLE_LAYOUTS)) names.add(layout);
  visit(adminTree());
  visit(teacherTree());
  visit(staffTree());
  return [...names];
}
