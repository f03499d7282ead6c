import { useMutation } from '@apollo/client';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { failureMessage, type OperationAnswer } from '@/core/ui/compact/kitHelpers';
import { AWARD_SCHOLARSHIP, REVOKE_SCHOLARSHIP, UPDATE_SCHOLARSHIP } from '../api/scholarshipOperations';
import type { Scholarship } from '../utils/scholarships';

export type ScholarshipAnswer = { ok: true; scholarship?: Record<string, unknown> } | { ok: false; message: string };

/** Runs a write; the answer's field, or the server's message (else `fallback`) when it was refused. */
async function run(
  send: () => Promise<OperationAnswer<Record<string, Record<string, unknown> | null>>>,
  field: string,
  fallback: string,
): Promise<ScholarshipAnswer> {
  try {
    const answer = await send();
    const data = answer.data?.[field];
    if (answer.errors?.length || !data) return { ok: false, message: failureMessage(answer) ?? fallback };
    return { ok: true, scholarship: data };
  } catch (error) {
    return { ok: false, message: failureMessage({ error }) ?? fallback };
  }
}

/**
 * The school's scholarships from the local store (one student's when `studentId` is given), and
 * the server writes that award, edit and revoke them. The writes change nothing locally: the list
 * shows them once the sync has pulled the store; it is read again here only to pick that up sooner.
 */
export function useScholarships({ studentId }: { studentId?: string } = {}) {
  const schoolId = String(useAppSelector((s) => s.school.school).id ?? '');
  const list = useLoadFromDB<Scholarship>({
    store: 'scholarships_with_details',
    filters: { schoolId, studentId: studentId || undefined },
    pageSize: 200,
    orderBy: 'awarded_date DESC',
    enabled: schoolId !== '',
  });
  const [award, awarding] = useMutation(AWARD_SCHOLARSHIP, { errorPolicy: 'all' });
  const [update, updating] = useMutation(UPDATE_SCHOLARSHIP, { errorPolicy: 'all' });
  const [revoke, revoking] = useMutation(REVOKE_SCHOLARSHIP, { errorPolicy: 'all' });

  const reloading = async (answer: ScholarshipAnswer) => {
    if (answer.ok) await list.reload();
    return answer;
  };

  return {
    schoolId,
    scholarships: list.items,
    loadingScholarships: list.loading,
    reloadScholarships: list.reload,
    awardScholarship: async (input: Record<string, unknown>) =>
      reloading(
        await run(() => award({ variables: { input } }), 'awardScholarship', 'Could not award the scholarship.'),
      ),
    updateScholarship: async (input: Record<string, unknown>) => {
      const answer = await run(
        () => update({ variables: { input } }),
        'updateScholarship',
        'Could not update the scholarship.',
      );
      return reloading(answer.ok ? { ok: true } : answer);
    },
    revokeScholarship: async (id: string, reason?: string) => {
      const answer = await run(
        () => revoke({ variables: { id, reason } }),
        'revokeScholarship',
        'Could not revoke the scholarship.',
      );
      return reloading(answer.ok ? { ok: true } : answer);
    },
    awarding: awarding.loading,
    updating: updating.loading,
    revoking: revoking.loading,
  };
}
