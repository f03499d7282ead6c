/** Where a user goes once signed in or unlocked. */
import { resolveAdminLanding } from '@/core/app/session/adminLanding';

export interface Destination {
  path: string;
  state?: { resumeStep: number };
}

export function destinationAfterSignIn(role: string, user: unknown): Destination {
  if (role === 'admin') {
    const { path, step } = resolveAdminLanding(user as Parameters<typeof resolveAdminLanding>[0]);
    return step === undefined ? { path } : { path, state: { resumeStep: step } };
  }
  return { path: `/${role}` };
}

/** A deep copy for the state store, which must not share objects with the database layer. */
export function copyForStore(user: unknown): Record<string, unknown> {
  return user && typeof user === 'object' ? (structuredClone(user) as Record<string, unknown>) : {};
}
