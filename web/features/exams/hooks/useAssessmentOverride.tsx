import { useCallback, useMemo, useState } from 'react';
import { OverrideReasonDialog } from '../components/OverrideReasonDialog';
import { runWithOverride, sharedOverrideFor, type AskOverride, type OverridableCall } from '../utils/assessmentQuality';

interface PendingQuestion {
  findings: string[];
  batchSize: number;
  answer: (reason: string | null) => void;
}

/**
 * The override of a change the server refused for the paper checks: `withOverride` repeats one
 * call with the administrator's reason, `sharedOverride(count)` asks once for a batch. The caller
 * renders `dialog`.
 */
export function useAssessmentOverride() {
  const [pending, setPending] = useState<PendingQuestion | null>(null);

  const ask = useCallback<AskOverride>(
    (findings, batchSize) =>
      new Promise((resolve) =>
        setPending({
          findings,
          batchSize,
          answer: (reason) => {
            setPending(null);
            resolve(reason);
          },
        }),
      ),
    [],
  );

  const withOverride = useCallback(<T,>(call: OverridableCall<T>) => runWithOverride(ask, call), [ask]);
  const sharedOverride = useCallback((count: number) => sharedOverrideFor(ask, count), [ask]);

  const dialog = pending ? (
    <OverrideReasonDialog findings={pending.findings} batchSize={pending.batchSize} onAnswer={pending.answer} />
  ) : null;

  return useMemo(() => ({ withOverride, sharedOverride, dialog }), [withOverride, sharedOverride, dialog]);
}
