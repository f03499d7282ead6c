/** Renders a screen by its registry name, or the notice that this build lacks it. */
import { lazy, Suspense, type ComponentType, type LazyExoticComponent, type ReactNode } from 'react';
import { Outlet } from 'react-router-dom';
import { Spinner } from '@/core/ui/kit/Spinner';
import { BUILT_SCREENS, BUILT_SETTINGS_PANELS } from './builtScreens';
import { NotAvailable } from './NotAvailable';
import type { ScreenLoader } from './screenRegistry';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const lazyComponents = new Map<ScreenLoader, LazyExoticComponent<ComponentType<any>>>();

/** One lazy component per loader, so a screen shown again is not loaded again. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
function lazyOf(loader: ScreenLoader | undefined): LazyExoticComponent<ComponentType<any>> | null {
  if (!loader) return null;
  let component = lazyComponents.get(loader);
  if (!component) {
    component = lazy(loader);
    lazyComponents.set(loader, component);
  }
  return component;
}

const lazyScreen = (name: string) => lazyOf(BUILT_SCREENS[name]);

/** Whether this build has a screen or frame piece of that name. */
export const isScreenBuilt = (name: string): boolean => Object.hasOwn(BUILT_SCREENS, name);

export interface RegisteredScreenProps {
  name: string;
  props?: Readonly<Record<string, unknown>>;
  /** A section shell: when it is missing, its children still show in its place. */
  hasChildren?: boolean;
  children?: ReactNode;
}

export function RegisteredScreen({ name, props, hasChildren = false, children }: RegisteredScreenProps) {
  const Screen = lazyScreen(name);
  if (!Screen) {
    if (hasChildren) return children ?? <Outlet />;
    return <NotAvailable screen={name} />;
  }
  return (
    <Suspense fallback={<Spinner />}>
      <Screen {...props}>{children}</Screen>
    </Suspense>
  );
}

/**
 * A piece of the frame that another area supplies (the sync pill, the
 * connection notice): shown when this build has it, else nothing.
 */
export function OptionalScreen({ name, props }: { name: string; props?: Readonly<Record<string, unknown>> }) {
  const Screen = lazyScreen(name);
  if (!Screen) return null;
  return (
    <Suspense fallback={null}>
      <Screen {...props} />
    </Suspense>
  );
}

/**
 * A panel an area supplies to the settings pages, by its id in the settings index; the fallback
 * (nothing unless given) when this build has none.
 */
export function RegisteredPanel({
  id,
  props,
  fallback = null,
}: {
  id: string;
  props?: Readonly<Record<string, unknown>>;
  fallback?: ReactNode;
}) {
  const Panel = lazyOf(BUILT_SETTINGS_PANELS[id]);
  if (!Panel) return fallback;
  return (
    <Suspense fallback={<Spinner />}>
      <Panel {...props} />
    </Suspense>
  );
}

/** Whether this build has a settings panel of that id. */
export const isPanelBuilt = (id: string): boolean => Object.hasOwn(BUILT_SETTINGS_PANELS, id);
