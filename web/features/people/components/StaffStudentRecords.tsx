import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import {
  KitBadge,
  KitButton,
  KitInput,
  KitSelect,
  KitTable,
  KitToolbar,
  kitStyles,
  type KitColumn,
} from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { STUDENT_ROWS, UPDATE_STUDENT_RECORD } from '../api/studentRecords';
import {
  classCell,
  contactCell,
  isActiveStudent,
  studentQueryInput,
  truncationNote,
  type SectionOption,
  type StudentRow,
} from '../utils/staffDesk';
import { EditStudentDialog } from './StaffStudentDialogs';

type Row = StudentRow & Record<string, unknown>;

export interface StaffStudentRecordsProps {
  schoolId: string | undefined;
  sections: ReadonlyArray<SectionOption>;
  /** The exam-only candidates rather than the enrolled students. */
  external?: boolean;
  canEdit?: boolean;
}

/** The server's students, searched as one types; with editing, each row edits, deactivates or reactivates. */
export function StaffStudentRecords({
  schoolId,
  sections,
  external = false,
  canEdit = false,
}: StaffStudentRecordsProps) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [text, setText] = useState('');
  const [sectionId, setSectionId] = useState('');
  const [editing, setEditing] = useState<StudentRow | null>(null);
  const query = useQuery<{ students: { items: Row[]; total: number } }>(STUDENT_ROWS, {
    variables: { input: studentQueryInput(schoolId ?? '', text, external ? '' : sectionId, external) },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const rows = query.data?.students.items ?? [];
  const note = truncationNote(rows.length, query.data?.students.total);
  const refetch = () => query.refetch().catch(() => undefined);

  const toggle = async (row: StudentRow) => {
    const active = isActiveStudent(row);
    const done = await run(
      client.mutate({
        mutation: UPDATE_STUDENT_RECORD,
        variables: { input: { id: row.id, isActive: !active } },
        errorPolicy: 'all',
      }),
      active ? 'Student deactivated' : 'Student reactivated',
    );
    if (done) await refetch();
  };

  const columns: Array<KitColumn<Row>> = [
    {
      head: 'Student',
      cell: (row) => (
        <div>
          <strong>{`${row.firstName ?? ''} ${row.lastName ?? ''}`.trim()}</strong>
          <div className={kitStyles.hint}>{row.studentId}</div>
        </div>
      ),
    },
    { head: 'Class', cell: (row) => classCell(row, external) },
    { head: 'Contact', cell: (row) => contactCell(row) },
    {
      head: 'Status',
      cell: (row) =>
        isActiveStudent(row) ? <KitBadge tone="ok">Active</KitBadge> : <KitBadge tone="bad">Inactive</KitBadge>,
    },
  ];
  if (canEdit) {
    columns.push({
      head: '',
      cell: (row) => (
        <div className={kitStyles.row}>
          <KitButton kind="ghost" onClick={() => setEditing(row)}>
            Edit
          </KitButton>
          <KitButton kind={isActiveStudent(row) ? 'danger' : 'ghost'} onClick={() => void toggle(row)}>
            {isActiveStudent(row) ? 'Deactivate' : 'Reactivate'}
          </KitButton>
        </div>
      ),
    });
  }

  return (
    <div>
      <KitToolbar>
        <KitInput
          value={text}
          aria-label="Search"
          placeholder="Name or student ID"
          onChange={(event) => setText(event.target.value)}
        />
        {!external && (
          <KitSelect
            aria-label="Class"
            value={sectionId}
            placeholder="All classes"
            options={sections}
            onChange={(event) => setSectionId(event.target.value)}
          />
        )}
      </KitToolbar>
      <KitTable
        columns={columns}
        rows={rows}
        state={{ loading: query.loading, error: query.error }}
        empty={external ? 'No entrance candidates.' : 'No students found.'}
      />
      {note && <p className={kitStyles.hint}>{note}</p>}
      {editing && (
        <EditStudentDialog
          student={editing}
          sections={sections}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            void refetch();
          }}
        />
      )}
    </div>
  );
}
