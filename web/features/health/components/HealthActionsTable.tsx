import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { SaveToMemoryButton } from '@/features/memory';
import { HEALTH_REPORT_ACTIONS, REOPEN_HEALTH_REPORT_ACTION } from '../api/healthOperations';
import type { HealthReportAction } from '../types';
import { ACTION_STATUSES, VERDICTS, wordsOf } from '../utils/healthFormat';
import { ChangeActionDialog, CloseActionDialog } from './ActionDialogs';
import styles from './Health.module.css';

export interface HealthActionsTableProps {
  year?: number;
  month?: number;
  /** Only the actions given to the viewer, of any month. */
  mine?: boolean;
  onChanged?: () => void;
}

type Open = { kind: 'change' | 'DONE' | 'DROPPED'; action: HealthReportAction } | null;

/** The actions of one report, or the viewer's own, with what the viewer may do to each. */
export function HealthActionsTable({ year, month, mine = false, onChanged }: HealthActionsTableProps) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [open, setOpen] = useState<Open>(null);
  const { data, loading, error, refetch } = useQuery(HEALTH_REPORT_ACTIONS, {
    variables: mine ? { mine: true } : { year, month },
    fetchPolicy: 'network-only',
    notifyOnNetworkStatusChange: true,
  });
  const changed = () => {
    setOpen(null);
    void refetch();
    onChanged?.();
  };
  const reopen = async (action: HealthReportAction) => {
    const done = await run(
      client.mutate({ mutation: REOPEN_HEALTH_REPORT_ACTION, variables: { id: action.id } }),
      'Reopened',
    );
    if (done) changed();
  };

  const columns: Array<KitColumn<HealthReportAction & Record<string, unknown>>> = [
    {
      head: 'Action',
      cell: (a) => (
        <>
          <div>{a.title}</div>
          {a.detail && <div className={styles.muted}>{a.detail}</div>}
          {a.outcome && <div className={styles.muted}>Note: {a.outcome}</div>}
        </>
      ),
    },
    { head: 'Given to', cell: (a) => a.ownerName },
    {
      head: 'Due',
      cell: (a) => (
        <>
          {formatDate(a.dueAt)} {a.overdue && <KitBadge tone="warn">Overdue</KitBadge>}
        </>
      ),
    },
    {
      head: 'Status',
      cell: (a) => {
        const [text, tone] = wordsOf(ACTION_STATUSES, a.status);
        return (
          <>
            <KitBadge tone={tone}>{text}</KitBadge>
            {a.carriedMonths > 0 && <div className={styles.muted}>Carried forward</div>}
            {a.resultVerdict && <div className={styles.muted}>Number: {wordsOf(VERDICTS, a.resultVerdict)[0]}</div>}
          </>
        );
      },
    },
    {
      head: ' ',
      cell: (a) => (
        <div className={styles.buttons}>
          {a.canClose && (
            <>
              <KitButton
                kind="ghost"
                aria-label={`Mark done: ${a.title}`}
                onClick={() => setOpen({ kind: 'DONE', action: a })}
              >
                Mark done
              </KitButton>
              <KitButton
                kind="ghost"
                aria-label={`Drop: ${a.title}`}
                onClick={() => setOpen({ kind: 'DROPPED', action: a })}
              >
                Drop
              </KitButton>
            </>
          )}
          {a.canEdit && (
            <KitButton
              kind="ghost"
              aria-label={`Change: ${a.title}`}
              onClick={() => setOpen({ kind: 'change', action: a })}
            >
              Change
            </KitButton>
          )}
          {a.canReopen && (
            <KitButton kind="ghost" aria-label={`Reopen: ${a.title}`} onClick={() => void reopen(a)}>
              Reopen
            </KitButton>
          )}
          {!mine && a.status !== 'OPEN' && (
            <SaveToMemoryButton
              label="Save to Memory"
              about={{ model: 'HealthReportAction', id: a.id, label: a.title }}
              defaults={{ title: a.title, kind: 'LESSON_LEARNED' }}
            />
          )}
        </div>
      ),
    },
  ];

  return (
    <>
      <KitTable
        columns={columns}
        rows={(data?.healthReportActions ?? []) as Array<HealthReportAction & Record<string, unknown>>}
        state={{ loading, error }}
        empty={mine ? 'No action from a health report has been given to you.' : 'This report set no actions.'}
      />
      {open?.kind === 'change' && (
        <ChangeActionDialog action={open.action} onClose={() => setOpen(null)} onSaved={changed} />
      )}
      {(open?.kind === 'DONE' || open?.kind === 'DROPPED') && (
        <CloseActionDialog action={open.action} status={open.kind} onClose={() => setOpen(null)} onSaved={changed} />
      )}
    </>
  );
}
