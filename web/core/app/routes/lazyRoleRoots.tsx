/**
 * The roots of the role trees, loaded with the first role route (or while a sign-in or unlock form
 * is on screen, see preloadRoleFrame): they bring the sync engine and its documents, which the
 * sign-in pages never use, so those stay out of the script the window starts with.
 */
import { lazy, Suspense, type ComponentType, type ReactNode } from 'react';
import { Spinner } from '@/core/ui/kit/Spinner';

type Root = ComponentType<{ children?: ReactNode }>;

export const loadRoleRoots = () => import('./roleRoots');

function lazyRoot(pick: (roots: Awaited<ReturnType<typeof loadRoleRoots>>) => Root): Root {
  const Lazy = lazy(() => loadRoleRoots().then((roots) => ({ default: pick(roots) })));
  return function LazyRoot({ children }) {
    return (
      <Suspense fallback={<Spinner />}>
        <Lazy>{children}</Lazy>
      </Suspense>
    );
  };
}

export const AdminRoot = lazyRoot((roots) => roots.AdminRoot);
export const TeacherRoot = lazyRoot((roots) => roots.TeacherRoot);
export const NonTeachingStaffRoot = lazyRoot((roots) => roots.NonTeachingStaffRoot);
