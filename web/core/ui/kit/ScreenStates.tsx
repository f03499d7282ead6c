import { Icon } from '@mdi/react';
import type { ReactNode } from 'react';
import { errorText } from '@/core/data/errors';
import styles from '../compact/kit.module.css';

/**
 * The one wording of a failure shown on a screen: "Could not <what was being done>: <why>." A
 * screen names its task in the words of its own button or heading ("load the clubs").
 */
export function failureText(task: string, error: unknown): string {
  const why = errorText(error).replace(/[.\s]+$/, '');
  return `Could not ${task}: ${why}.`;
}

/**
 * A failure said where it happened, announced to screen readers as it appears. Give the
 * `task` and the `error` for the usual wording, or the exact text as children where the product
 * already fixes it; `onRetry` adds a button that tries again.
 */
export function ErrorNotice({
  task,
  error,
  onRetry,
  children,
}: {
  task?: string;
  error?: unknown;
  onRetry?: () => void;
  children?: ReactNode;
}) {
  return (
    <p className={styles.error} role="alert">
      {children ?? failureText(task ?? 'finish this', error)}
      {onRetry && (
        <>
          {' '}
          <button type="button" className={styles.link} onClick={onRetry}>
            Try again
          </button>
        </>
      )}
    </p>
  );
}

export interface EmptyStateProps {
  /** A Material icon path drawn above the title, for a whole screen or panel that is empty. */
  icon?: string;
  title?: string;
  /** The line saying what is missing, or why. */
  children?: ReactNode;
  /** A way to add the first one, or to go on. */
  action?: ReactNode;
}

/**
 * What a list, panel or screen shows while it has nothing in it: a single line where that is all
 * there is to say, else an icon, a title, the line and an action one above the other.
 */
export function EmptyState({ icon, title, children, action }: EmptyStateProps) {
  if (!action && !icon && title === undefined) return <p className={styles.empty}>{children}</p>;
  return (
    <div className={styles.empty}>
      {icon && <Icon path={icon} size={1.5} className={styles.emptyIcon} aria-hidden="true" />}
      {title !== undefined && <p className={styles.emptyTitle}>{title}</p>}
      {children !== undefined && <p className={styles.emptyText}>{children}</p>}
      {action}
    </div>
  );
}
