import type { ReactNode } from 'react';
import { ErrorBoundary, type FallbackProps } from 'react-error-boundary';
import { Button } from './Button';

export interface SectionBoundaryProps {
  /** What the section shows, for the message: "The chart could not be shown." */
  what: string;
  children: ReactNode;
}

/**
 * Keeps a fault in one part of a screen (a chart, a map, a document preview) from blanking the
 * whole page: that part shows a message and "Try again" instead.
 */
export function SectionBoundary({ what, children }: SectionBoundaryProps) {
  return <ErrorBoundary fallbackRender={(props) => <SectionFault what={what} {...props} />}>{children}</ErrorBoundary>;
}

function SectionFault({ what, resetErrorBoundary }: FallbackProps & { what: string }) {
  return (
    <div role="alert">
      <p>{`${what} could not be shown.`}</p>
      <Button onClick={resetErrorBoundary}>Try again</Button>
    </div>
  );
}
