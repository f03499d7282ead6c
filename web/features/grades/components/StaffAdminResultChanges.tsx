import { useApolloClient, useQuery } from '@apollo/client';
import { KitBadge, KitButton, KitPage, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';
import { errorText } from '@/core/data/errors';
import {
  GRADE_CHANGE_REQUESTS,
  REVIEW_GRADE_CHANGE,
  REVIEW_GRADE_REMOVAL,
  type GradeChangeRequest,
  type RequestResult,
} from '../api/gradeReviews';

type Row = GradeChangeRequest & { key: string; [field: string]: unknown };

/** The staff desk's decisions on teachers' requests to change or delete a locked grade, read from the server. */
export function StaffAdminResultChanges() {
  const client = useApolloClient();
  const notify = useNotify();
  const { data, loading, error, refetch } = useQuery(GRADE_CHANGE_REQUESTS, { fetchPolicy: 'network-only' });
  const rows: Row[] = (data?.gradeChangeRequests ?? []).map((r) => ({ ...r, key: `${r.kind}${r.gradeId}` }));

  const decide = async (row: Row, approve: boolean) => {
    let result: RequestResult | null | undefined;
    let failure: unknown = null;
    try {
      const variables = { input: { gradeId: row.gradeId, approve } };
      if (row.kind === 'DELETE') {
        const answer = await client.mutate({ mutation: REVIEW_GRADE_REMOVAL, variables, errorPolicy: 'all' });
        failure = answer.errors?.[0] ?? null;
        result = answer.data?.reviewGradeDeletion;
      } else {
        const answer = await client.mutate({ mutation: REVIEW_GRADE_CHANGE, variables, errorPolicy: 'all' });
        failure = answer.errors?.[0] ?? null;
        result = answer.data?.reviewGradeModificationRequest;
      }
    } catch (thrown) {
      failure = thrown;
    }
    if (!failure && result?.success) {
      notify('success', approve ? 'Request approved' : 'Request refused');
      void refetch().catch(() => undefined);
      return;
    }
    notify('error', errorText(failure, '') || result?.message || 'Could not save the decision.');
  };

  const columns: ReadonlyArray<KitColumn<Row>> = [
    {
      head: 'Request',
      cell: (row) =>
        row.kind === 'DELETE' ? (
          <KitBadge tone="bad">Delete grade</KitBadge>
        ) : (
          <KitBadge tone="warn">Change grade</KitBadge>
        ),
    },
    {
      head: 'Student',
      cell: (row) => (
        <>
          <strong>{row.studentName || 'Student'}</strong>
          <br />
          {row.subjectName}
        </>
      ),
    },
    {
      head: 'Score',
      cell: (row) =>
        row.score === null || row.score === undefined ? '' : `${row.score}${row.total ? ` / ${row.total}` : ''}`,
    },
    { head: 'Reason', cell: (row) => row.reason ?? '' },
    {
      head: 'Asked by',
      cell: (row) => (
        <>
          {row.requestedByName}
          <br />
          {formatDate(row.requestedAt)}
        </>
      ),
    },
    {
      head: '',
      cell: (row) => (
        <>
          <KitButton kind="ghost" onClick={() => void decide(row, true)}>
            Approve
          </KitButton>
          <KitButton kind="ghost" onClick={() => void decide(row, false)}>
            Refuse
          </KitButton>
        </>
      ),
    },
  ];

  return (
    <KitPage
      title="Result Changes"
      hint="Teachers' requests to change or delete a locked grade. Approving a change unlocks the grade for one more edit. Needs an internet connection."
    >
      <KitTable
        columns={columns}
        rows={rows}
        rowKey="key"
        state={{ loading, error: error ? { message: error.message } : null }}
        empty="No requests are waiting."
      />
    </KitPage>
  );
}
