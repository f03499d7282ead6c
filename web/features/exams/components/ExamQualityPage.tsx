import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitPage, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { EXAM_QUALITY, type ExamQualityRow } from '../api/examDetailOperations';
import { PaperCheckReport } from './PaperCheckReport';

type Row = ExamQualityRow & Record<string, unknown>;

/** The inspector's findings on every question paper of one exam, the ones that would mark wrongly first. */
export function ExamQualityPage() {
  const { examId = '' } = useParams();
  const navigate = useNavigate();
  const online = useOnlineStatus();
  const [open, setOpen] = useState<string | null>(null);
  const { data, loading, error, refetch } = useQuery(EXAM_QUALITY, {
    variables: { exam: examId },
    fetchPolicy: 'no-cache',
    skip: !online,
  });

  const columns: ReadonlyArray<KitColumn<Row>> = [
    { head: 'Paper', cell: (row) => row.label },
    { head: 'Status', cell: (row) => row.status || '—' },
    { head: 'Need a reason', cell: (row) => (row.blocking > 0 ? <KitBadge tone="bad">{row.blocking}</KitBadge> : '0') },
    { head: 'To check', cell: (row) => (row.warnings > 0 ? <KitBadge tone="warn">{row.warnings}</KitBadge> : '0') },
    { head: 'Advice', cell: (row) => row.advice },
    {
      head: 'Open',
      cell: (row) => (
        <KitButton kind="ghost" onClick={() => setOpen(row.paperId)}>
          Open
        </KitButton>
      ),
    },
  ];

  return (
    <KitPage
      title="Check papers"
      hint="Problems the inspector finds in this exam's question papers. Papers with problems that would mark students wrongly are listed first."
      actions={
        <KitButton kind="ghost" onClick={() => navigate(adminLinks.exam(examId))}>
          Back to the exam
        </KitButton>
      }
    >
      {!online ? (
        <p>Checking papers needs an internet connection.</p>
      ) : loading && !data ? (
        <p>Checking every paper…</p>
      ) : (
        <KitTable
          columns={columns}
          rows={(data?.examQuality ?? []) as Row[]}
          rowKey="paperId"
          state={{ error }}
          empty="This exam has no question papers you can see."
        />
      )}
      {open && (
        <PaperCheckReport
          paperId={open}
          onClose={() => {
            setOpen(null);
            void refetch();
          }}
        />
      )}
    </KitPage>
  );
}
