/**
 * Loads a role's root, frame and home screen while its sign-in or unlock form is on screen, so the
 * press that opens them does not wait for their code. Off until the application turns it on:
 * a test that renders a form alone loads no frame.
 */
import type { Role } from '@/core/app/session/loginRoles';
import { BUILT_SCREENS } from './builtScreens';
import { loadRoleRoots } from './lazyRoleRoots';
import { adminTree, ROLE_LAYOUTS, staffTree, teacherTree } from './routeDeclarations';

let enabled = false;
const preloaded = new Set<Role>();

/** Called once by the application's start. */
export function enableFramePreload(): void {
  enabled = true;
}

const ROUTE_TREES: Record<Role, typeof adminTree> = {
  admin: adminTree,
  teacher: teacherTree,
  'non-teaching-staff': staffTree,
};

/** The screen a role's frame opens on. */
const homeScreen = (role: Role) => ROUTE_TREES[role]().find((route) => route.index)?.screen;

export function preloadRoleFrame(role: Role): void {
  if (!enabled || preloaded.has(role)) return;
  preloaded.add(role);
  loadRoleRoots().catch(() => preloaded.delete(role));
  for (const name of [ROLE_LAYOUTS[role], homeScreen(role)]) {
    // A chunk that fails to load here fails again, with its message, when the frame opens.
    if (name) BUILT_SCREENS[name]?.().catch(() => preloaded.delete(role));
  }
}
