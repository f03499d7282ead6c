import { matchRoutes, type RouteObject } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { adminTree, staffTree, teacherTree, type RouteDeclaration } from './routeDeclarations';
import { adminLinks, isInFrame, ROLE_ROOTS, staffLinks, teacherLinks } from './roleLinks';

/** The declared routes as the router matches them; catch-all and not-found rows lead nowhere. */
function routable(routes: readonly RouteDeclaration[]): RouteObject[] {
  return routes
    .filter((route) => !route.notFound && route.path !== '*')
    .map((route) =>
      route.index ? { index: true } : { path: route.path, children: route.children && routable(route.children) },
    );
}

const declared: RouteObject[] = [
  { path: ROLE_ROOTS.admin, children: [{ index: true }, ...routable(adminTree())] },
  { path: ROLE_ROOTS.teacher, children: [{ index: true }, ...routable(teacherTree())] },
  { path: ROLE_ROOTS['non-teaching-staff'], children: [{ index: true }, ...routable(staffTree())] },
];

const links = (role: string, builders: Record<string, (id: string) => string>) =>
  Object.entries(builders).map(([name, build]) => [`${role}.${name}`, build('rec-1')] as const);

describe('role links', () => {
  it.each([...links('admin', adminLinks), ...links('teacher', teacherLinks), ...links('staff', staffLinks)])(
    '%s (%s) leads to a declared route',
    (_name, path) => {
      expect(matchRoutes(declared, path)).not.toBeNull();
    },
  );

  it('refuses a path no route declares, so the check above can fail', () => {
    expect(matchRoutes(declared, '/admin/no-such-screen')).toBeNull();
  });

  it('keeps an id one segment, whatever it holds', () => {
    expect(adminLinks.question('a/b?c')).toBe('/admin/questions/a%2Fb%3Fc');
  });

  it.each([
    ['/teacher', true],
    ['/teacher/questions/1', true],
    ['/admin/staff/teachers/t1', false],
    ['/teachers', false],
  ])('%s lies in the teacher frame: %s', (path, inFrame) => {
    expect(isInFrame('teacher', path)).toBe(inFrame);
  });
});
