import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitPage } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { GET_CONFLICT_WEEKS, RESOLVE_SCHEME_OF_WORK_WEEK_CONFLICT } from '../api/schemeReview';
import { editorName, localDateTime, type ConflictResolutionInput, type ReviewWeek } from '../utils/schemeReview';
import { ConflictResolutionDialog } from './ConflictResolutionDialog';
import styles from './CurriculumReview.module.css';

/** How often the list of conflicts is read again while it is shown. */
export const CONFLICT_POLL_MS = 30_000;
const CONFLICT_LIMIT = 50;

/** The weeks two teachers changed from the same version, each opening the dialog that settles it. */
export function AdminSchemeOfWorkConflicts({
  resolverId,
  resolverModel = 'School',
}: {
  resolverId?: string;
  resolverModel?: string;
}) {
  const client = useApolloClient();
  const notify = useNotify();
  const schoolId = useAppSelector((state) => String((state.school.school as { id?: unknown } | null)?.id ?? ''));
  const [weeks, setWeeks] = useState<ReviewWeek[]>([]);
  const [loading, setLoading] = useState(true);
  const [open, setOpen] = useState<ReviewWeek | null>(null);
  const [resolving, setResolving] = useState(false);

  const load = useCallback(async () => {
    setLoading(true);
    try {
      const { data } = await client.query({
        query: GET_CONFLICT_WEEKS,
        variables: { input: { syncStatus: 'CONFLICT', limit: CONFLICT_LIMIT } },
        fetchPolicy: 'network-only',
      });
      setWeeks(data?.schemeOfWorkWeeks?.items ?? []);
    } catch {
      // The list stays as it was until the next read.
    } finally {
      setLoading(false);
    }
  }, [client]);

  useEffect(() => {
    void load();
    const timer = setInterval(() => void load(), CONFLICT_POLL_MS);
    return () => clearInterval(timer);
  }, [load]);

  const resolve = async (input: ConflictResolutionInput) => {
    setResolving(true);
    try {
      await client.mutate({ mutation: RESOLVE_SCHEME_OF_WORK_WEEK_CONFLICT, variables: { input } });
      setOpen(null);
      void load();
    } catch (error) {
      // The dialog stays open with the choices made, so the administrator can try again.
      notify('error', errorText(error, "Couldn't resolve this conflict. Try again."));
    } finally {
      setResolving(false);
    }
  };

  return (
    <KitPage title="Week Conflicts" hint={loading ? 'Loading…' : `${weeks.length} unresolved`}>
      {loading && weeks.length === 0 ? (
        <Spinner message="Loading conflicts…" />
      ) : weeks.length === 0 ? (
        <p className={styles.muted}>
          No open conflicts. Teachers are signed off and ready for review when their schemes hit you.
        </p>
      ) : (
        <div className={styles.list}>
          {weeks.map((week) => {
            const [a, b] = week.conflictVersions ?? [];
            return (
              <button key={week.id} type="button" className={styles.conflictRow} onClick={() => setOpen(week)}>
                <span className={styles.rowHead}>
                  Week {week.weekNumber} <KitBadge tone="bad">2 versions</KitBadge>
                </span>
                <span className={styles.muted}>
                  A: {editorName(a?.editedBy)} · {localDateTime(a?.editedAt)}
                </span>
                <span className={styles.muted}>
                  B: {editorName(b?.editedBy)} · {localDateTime(b?.editedAt)}
                </span>
              </button>
            );
          })}
        </div>
      )}
      {open && (
        <ConflictResolutionDialog
          week={open}
          onResolve={(input) => void resolve(input)}
          onClose={() => setOpen(null)}
          isResolving={resolving}
          resolverId={resolverId ?? schoolId}
          resolverModel={resolverModel}
        />
      )}
    </KitPage>
  );
}
