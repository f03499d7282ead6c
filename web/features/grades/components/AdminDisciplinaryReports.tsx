import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { DISCIPLINARY_CATEGORIES, DISCIPLINARY_SEVERITIES, DISCIPLINARY_STATUSES } from '@qen/contract';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitInput, KitPage, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { useNotify, useRunMutation, type OperationAnswer } from '@/core/ui/compact/kitHelpers';
import { Prompt } from '@/core/ui/kit/Prompt';
import { Spinner } from '@/core/ui/kit/Spinner';
import { resolveTermFilter, SessionTermFilter, useSessionTermOptions } from '@/features/structure';
import { CREATE_DISCIPLINARY_RECORD, DELETE_DISCIPLINARY_RECORD, UPDATE_DISCIPLINARY_RECORD } from '../api/discipline';
import type { DisciplinaryRecord, RecordValues } from '../utils/discipline';
import { DisciplinaryRecordCard } from './DisciplinaryRecordCard';
import { DisciplinaryRecordForm } from './DisciplinaryRecordForm';
import styles from './Discipline.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

const SEARCH_FIELDS = ['title', 'description'] as const;
const DELETE_FAILED = 'Failed to delete disciplinary record.';
const titled = (values: readonly string[]) => values.map((value) => [value, titleCase(value)] as const);

/**
 * The school's disciplinary records from the local store, filtered by text, session and term and
 * the three lists; every change goes to the server and comes back with the next pull.
 */
export function AdminDisciplinaryReports() {
  const client = useApolloClient();
  const notify = useNotify();
  const run = useRunMutation();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const sessionTerms = useSessionTermOptions();
  const [search, setSearch] = useState('');
  const [choice, setChoice] = useState({ sessionId: '', termId: '' });
  const [category, setCategory] = useState('');
  const [severity, setSeverity] = useState('');
  const [status, setStatus] = useState('');
  const [editing, setEditing] = useState<DisciplinaryRecord | 'new' | null>(null);
  const [saving, setSaving] = useState(false);
  const [deleting, setDeleting] = useState<DisciplinaryRecord | null>(null);

  const list = useLoadFromDB<DisciplinaryRecord>({
    store: 'disciplinary_records_with_details',
    ftsStore: 'disciplinary_records',
    searchFields: SEARCH_FIELDS,
    search: search.trim(),
    pageSize: 200,
    filters: {
      termId: resolveTermFilter(choice, sessionTerms.termIdsOf),
      category: category || undefined,
      severity: severity || undefined,
      status: status || undefined,
    },
  });

  const save = async (values: RecordValues) => {
    setSaving(true);
    const isNew = !values.id;
    const sent: Promise<OperationAnswer<unknown>> = isNew
      ? client.mutate({
          mutation: CREATE_DISCIPLINARY_RECORD,
          variables: { input: { ...values, school: schoolId } },
          errorPolicy: 'all',
        })
      : client.mutate({
          mutation: UPDATE_DISCIPLINARY_RECORD,
          variables: { input: { ...values } },
          errorPolicy: 'all',
        });
    const answer = await run(
      sent,
      isNew ? 'Disciplinary record created' : 'Disciplinary record updated',
      'Failed to save disciplinary record.',
    );
    setSaving(false);
    if (!answer) return;
    setEditing(null);
    void list.reload();
  };

  const remove = async (record: DisciplinaryRecord) => {
    setDeleting(null);
    const answer = await run(
      client.mutate({ mutation: DELETE_DISCIPLINARY_RECORD, variables: { id: record.id }, errorPolicy: 'all' }),
      undefined,
      DELETE_FAILED,
    );
    if (!answer) return;
    // A refusal comes as success false: the record is still there, so it is no deletion.
    const result = 'deleteDisciplinaryRecord' in answer ? answer.deleteDisciplinaryRecord : null;
    if (result?.success === false) {
      notify('error', result.message || DELETE_FAILED);
      return;
    }
    notify('success', 'Disciplinary record deleted');
    void list.reload();
  };

  return (
    <KitPage
      title="Disciplinary records"
      hint="Log, review, and manage student disciplinary incidents"
      actions={<KitButton onClick={() => setEditing('new')}>New record</KitButton>}
    >
      <div className={styles.filters}>
        <KitInput
          value={search}
          placeholder="Search title or description…"
          onChange={(event) => setSearch(event.target.value)}
        />
        <SessionTermFilter
          data={sessionTerms}
          allowAll
          sessionId={choice.sessionId}
          termId={choice.termId}
          selectClassName={kitStyles.input}
          onChange={setChoice}
        />
        <KitSelect
          value={category}
          placeholder="All categories"
          options={titled(DISCIPLINARY_CATEGORIES)}
          onChange={(event) => setCategory(event.target.value)}
        />
        <KitSelect
          value={severity}
          placeholder="All severities"
          options={titled(DISCIPLINARY_SEVERITIES)}
          onChange={(event) => setSeverity(event.target.value)}
        />
        <KitSelect
          value={status}
          placeholder="All statuses"
          options={titled(DISCIPLINARY_STATUSES)}
          onChange={(event) => setStatus(event.target.value)}
        />
        <KitButton kind="ghost" onClick={() => void list.reload()}>
          Refresh
        </KitButton>
      </div>
      {list.loading && list.items.length === 0 ? (
        <Spinner />
      ) : list.items.length === 0 ? (
        <EmptyState>No disciplinary records found.</EmptyState>
      ) : (
        <div className={styles.list}>
          {list.items.map((record) => (
            <DisciplinaryRecordCard key={record.id} record={record} onEdit={setEditing} onDelete={setDeleting} />
          ))}
        </div>
      )}
      {editing && (
        <DisciplinaryRecordForm
          record={editing === 'new' ? null : editing}
          sessionTerms={sessionTerms}
          saving={saving}
          onClose={() => setEditing(null)}
          onSave={(values) => void save(values)}
        />
      )}
      <Prompt
        show={deleting !== null}
        setShow={(show) => {
          if (!show) setDeleting(null);
        }}
        header={`Delete disciplinary record "${deleting?.title ?? ''}"?`}
        text="This cannot be undone."
        onClick={() => deleting && void remove(deleting)}
      />
    </KitPage>
  );
}
