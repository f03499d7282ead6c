import { useEffect } from 'react';
import { useLocation, useNavigate, useRouteError } from 'react-router-dom';
import { ROLES } from '@/core/app/session/loginRoles';
import styles from './FallbackComponent.module.css';

interface RouteErrorLike {
  message?: unknown;
  statusText?: unknown;
  status?: unknown;
}

function describe(error: unknown): { text: string; status?: unknown } {
  const e = (typeof error === 'object' && error !== null ? error : {}) as RouteErrorLike;
  const text =
    (typeof e.message === 'string' && e.message) ||
    (typeof e.statusText === 'string' && e.statusText) ||
    (typeof error === 'string' && error) ||
    'Unknown error';
  return { text, status: e.status };
}

/**
 * Where "Go to Homepage" leads from a path: the home of the role tree it lies in, so a signed-in
 * user stays in the app; "/" (which decides between sign-in and lock) only outside the trees.
 */
export function homeOfPath(pathname: string): string {
  const first = pathname.split('/').filter(Boolean)[0];
  return (ROLES as readonly string[]).includes(first ?? '') ? `/${first}` : '/';
}

/** The two ways out of an error or an unknown page. */
export function FallbackButtons() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  return (
    <div className={styles.buttonRow}>
      <button
        type="button"
        className={styles.primaryButton}
        onClick={() => navigate(homeOfPath(pathname), { replace: true })}
      >
        Go to Homepage
      </button>
      <button type="button" className={styles.secondaryButton} onClick={() => navigate(-1)}>
        Go Back
      </button>
    </div>
  );
}

/** Replaces a role tree whose rendering threw. */
export function FallbackComponent() {
  const error = useRouteError();
  useEffect(() => {
    console.error('App Error:', error);
  }, [error]);
  const { text, status } = describe(error);
  return (
    <div className={styles.container}>
      <div className={styles.card} role="alert">
        <div className={styles.icon} aria-hidden="true">
          ⚠️
        </div>
        <h1 className={styles.title}>Something went wrong</h1>
        <p className={styles.message}>An unexpected error occurred in the application.</p>
        {error != null && (
          <div className={styles.errorBox}>
            <strong>Error:</strong> {text}
            {status !== undefined && <div>Status: {String(status)}</div>}
          </div>
        )}
        <FallbackButtons />
      </div>
    </div>
  );
}
