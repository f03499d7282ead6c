/**
 * The page's whole route table, built once when the application mounts.
 */
import { Navigate, type RouteObject } from 'react-router-dom';
import { Landing } from '@/core/app/signin/Landing';
import { Login } from '@/core/app/signin/Login';
import { NonTeachingStaffLogin, TeacherLogin } from '@/core/app/signin/roleLoginPages';
import { PermissionGate } from '@/core/app/permissions/PermissionGate';
import { FallbackComponent } from './FallbackComponent';
import { NotFound } from './NotFound';
import { RegisteredScreen } from './RegisteredScreen';
import { RouteErrorText } from './RouteErrorText';
import { AdminRoot, NonTeachingStaffRoot, TeacherRoot } from './lazyRoleRoots';
import {
  adminTree,
  ADMIN_SIGN_IN_SCREEN,
  publicScreenRoutes,
  ROLE_LAYOUTS,
  staffTree,
  teacherTree,
  type RouteDeclaration,
} from './routeDeclarations';

/**
 * Whether a path is one of the pages that mount their own overlays, so the application's stay away from them.
 * @param standalonePages the top-level routes of such pages (the test build's)
 */
export function isStandalonePath(pathname: string, standalonePages: readonly RouteObject[]): boolean {
  const path = pathname.replace(/\/+$/, '') || '/';
  return standalonePages.some((page) => `/${page.path}` === path);
}

/** The one handle object of online-only routes. */
export const routeNeedsConnection = Object.freeze({ needsConnection: true as const });

function screenOf(route: RouteDeclaration) {
  if (route.redirect) return <Navigate to={route.redirect} replace />;
  if (route.notFound) return <NotFound />;
  if (!route.screen) return undefined;
  const hasChildren = Boolean(route.children?.length);
  const screen = <RegisteredScreen name={route.screen} props={route.props} hasChildren={hasChildren} />;
  if (!route.provider) return screen;
  return (
    <RegisteredScreen name={route.provider} hasChildren>
      {screen}
    </RegisteredScreen>
  );
}

function elementOf(route: RouteDeclaration) {
  const screen = screenOf(route);
  if (!route.gate || !screen) return screen;
  return (
    <PermissionGate role={route.gate.role} permission={route.gate.permission}>
      {screen}
    </PermissionGate>
  );
}

/** Router entries of declared routes. */
export function toRouteObjects(routes: readonly RouteDeclaration[]): RouteObject[] {
  return routes.map((route): RouteObject => {
    const handle = route.needsConnection ? routeNeedsConnection : undefined;
    const element = elementOf(route);
    const errorElement = route.errorText ? <RouteErrorText text={route.errorText} /> : undefined;
    if (route.index) return { index: true, element, handle, errorElement };
    return {
      path: route.path,
      element,
      handle,
      errorElement,
      children: route.children ? toRouteObjects(route.children) : undefined,
    };
  });
}

function layout(name: string) {
  return <RegisteredScreen name={name} hasChildren />;
}

/** @param standalonePages top-level pages the test build adds; the product has none. */
export function buildRouteTable(standalonePages: readonly RouteObject[] = []): RouteObject[] {
  return [
    ...toRouteObjects(publicScreenRoutes()),
    {
      path: 'admin',
      element: <AdminRoot>{layout(ROLE_LAYOUTS.admin)}</AdminRoot>,
      errorElement: <FallbackComponent />,
      children: toRouteObjects(adminTree()),
    },
    {
      path: 'teacher',
      element: <TeacherRoot>{layout(ROLE_LAYOUTS.teacher)}</TeacherRoot>,
      errorElement: <FallbackComponent />,
      children: toRouteObjects(teacherTree()),
    },
    {
      path: 'non-teaching-staff',
      element: <NonTeachingStaffRoot>{layout(ROLE_LAYOUTS['non-teaching-staff'])}</NonTeachingStaffRoot>,
      handle: routeNeedsConnection,
      errorElement: <FallbackComponent />,
      children: toRouteObjects(staffTree()),
    },
    {
      path: 'login',
      element: <Login />,
      children: [
        { index: true, element: <RegisteredScreen name={ADMIN_SIGN_IN_SCREEN} /> },
        { path: 'admin', element: <RegisteredScreen name={ADMIN_SIGN_IN_SCREEN} /> },
        { path: 'teacher', element: <TeacherLogin /> },
        { path: 'non-teaching-staff', element: <NonTeachingStaffLogin /> },
      ],
    },
    { path: '/', element: <Landing /> },
    // The desktop window opens on its page file by name; that is the start page too.
    { path: 'index.html', element: <Navigate to="/" replace /> },
    ...standalonePages,
    { path: '*', element: <NotFound /> },
  ];
}
