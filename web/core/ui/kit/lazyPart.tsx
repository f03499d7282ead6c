import { lazy, Suspense, type ComponentProps, type ComponentType } from 'react';

/**
 * A component whose code (and the library it carries) loads the first time it is shown; until then
 * it says `loading` in its place.
 */
export function lazyPart<C extends ComponentType<any>>(load: () => Promise<{ default: C }>, loading: string) {
  const Part = lazy(load);
  return function LazyPart(props: ComponentProps<C>) {
    return (
      <Suspense fallback={<p role="status">{loading}</p>}>
        <Part {...props} />
      </Suspense>
    );
  };
}
