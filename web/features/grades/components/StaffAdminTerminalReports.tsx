import { useApolloClient, useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import type { StaffRole } from '@/core/app/permissions/staffAdminScreens';
import {
  KitBadge,
  KitButton,
  KitField,
  KitPage,
  KitSelect,
  KitTable,
  KitToolbar,
  type KitColumn,
} from '@/core/ui/compact/kit';
import { downloadBase64Pdf, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CLASS_SECTION_OPTIONS } from '@/features/people';
import {
  REPORT_TERMS,
  TERMINAL_REPORT_PDF,
  TERMINAL_REPORT_ROWS,
  type TerminalReportRow,
} from '../api/terminalReports';
import { humanizeLabel } from '../utils/readOnlyReports';
import {
  averageText,
  byPosition,
  chosenTermId,
  classChoices,
  PUBLISHED_STATUSES,
  termChoiceLabel,
  type SectionOption,
} from '../utils/staffTerminalReports';

type Row = TerminalReportRow & Record<string, unknown>;

/** The staff desk's "Terminal Reports": any class's reports of a term, by position, each as a PDF. */
export function StaffAdminTerminalReports({ role }: { role: StaffRole }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const school = useSchoolIdForRole(role);
  const [classId, setClassId] = useState('');
  const [pickedTerm, setPickedTerm] = useState<string | null>(null);
  const [preparing, setPreparing] = useState<string | null>(null);

  const termsRead = useQuery(REPORT_TERMS, { variables: { schoolId: school ?? '' }, skip: !school });
  const sectionsRead = useQuery<{ classSections: { items: SectionOption[] } | null }>(CLASS_SECTION_OPTIONS, {
    variables: { input: { school, limit: 300 } },
    skip: !school,
  });
  const terms = useMemo(() => termsRead.data?.schoolCalendar?.terms ?? [], [termsRead.data]);
  const termId = chosenTermId(terms, pickedTerm);
  const classes = useMemo(() => classChoices(sectionsRead.data?.classSections?.items ?? []), [sectionsRead.data]);
  const rowsRead = useQuery(TERMINAL_REPORT_ROWS, {
    variables: { input: { school: school ?? '', class: classId, term: termId ?? '', limit: 200 } },
    skip: !school || !classId || !termId,
    fetchPolicy: 'network-only',
  });
  const rows = useMemo(() => byPosition((rowsRead.data?.terminalReports.items ?? []) as Row[]), [rowsRead.data]);

  const download = async (row: Row) => {
    setPreparing(row.id);
    const data = await run(
      client.mutate({ mutation: TERMINAL_REPORT_PDF, variables: { id: row.id }, errorPolicy: 'all' }),
      'Report downloaded',
    );
    setPreparing(null);
    const file = data && 'generateTerminalReportPdf' in data ? data.generateTerminalReportPdf : null;
    if (file) downloadBase64Pdf(file.base64, file.filename);
  };

  const columns: ReadonlyArray<KitColumn<Row>> = [
    { head: 'Position', width: 80, cell: (row) => (row.position ?? '') as string },
    {
      head: 'Student',
      cell: (row) => (
        <>
          <strong>{[row.student?.firstName, row.student?.lastName].filter(Boolean).join(' ')}</strong>
          <br />
          {row.student?.studentId ?? ''}
        </>
      ),
    },
    { head: 'Average', cell: (row) => averageText(row.overallAverage) },
    {
      head: 'Status',
      cell: (row) =>
        PUBLISHED_STATUSES.has(row.status ?? '') ? (
          <KitBadge tone="ok">Published</KitBadge>
        ) : (
          <KitBadge tone="warn">{humanizeLabel(row.status)}</KitBadge>
        ),
    },
    {
      head: '',
      cell: (row) => (
        <KitButton kind="ghost" disabled={preparing === row.id} onClick={() => void download(row)}>
          {preparing === row.id ? 'Preparing…' : 'Download PDF'}
        </KitButton>
      ),
    },
  ];

  return (
    <KitPage
      title="Terminal Reports"
      hint="Every class's terminal reports, to read and download. Needs an internet connection."
    >
      <KitToolbar>
        <KitField label="Class">
          <KitSelect
            value={classId}
            placeholder="Choose a class"
            options={classes}
            onChange={(event) => setClassId(event.target.value)}
          />
        </KitField>
        <KitField label="Term">
          <KitSelect
            value={termId ?? ''}
            options={terms.map((t) => [t.id, termChoiceLabel(t)] as const)}
            onChange={(event) => setPickedTerm(event.target.value || null)}
          />
        </KitField>
      </KitToolbar>
      {classId ? (
        <KitTable
          columns={columns}
          rows={rows}
          state={{ loading: rowsRead.loading, error: rowsRead.error }}
          empty="No terminal reports for this class and term."
        />
      ) : (
        <p>Choose a class to see its reports.</p>
      )}
    </KitPage>
  );
}
