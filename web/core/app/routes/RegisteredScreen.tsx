/** Renders a screen by its registry name, or the notice that this build lacks it. */
import { lazy, Suspense, type ComponentType, type LazyExoticComponent, type ReactNode } from 'react';
import { Outlet } from 'react-router-dom';
import { Spinner } from '@/core/ui/kit/Spinner';
import { BUILT_SCREENS } from './builtScreens';
import { NotAvailable } from './NotAvailable';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const lazyScreens = new Map<string, LazyExoticComponent<ComponentType<any>>>();

// eslint-disable-next-line @typescript-eslint/no-explicit-any
function lazyScreen(name: string): LazyExoticComponent<ComponentType<any>> | null {
  const loader = BUILT_SCREENS[name];
  if (!loader) return null;
  let screen = lazyScreens.get(name);
  if (!screen) {
    screen = lazy(loader);
    lazyScreens.set(name, screen);
  }
  return screen;
}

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
