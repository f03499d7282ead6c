import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import {
  KitBadge,
  KitButton,
  KitField,
  KitInput,
  KitModal,
  KitPage,
  KitTable,
  KitToolbar,
  type KitColumn,
} from '@/core/ui/compact/kit';
import { confirmDelete, formatDate, humanizeEnum, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { DELETE_HEALTH_VISIT, HEALTH_VISITS, type HealthVisit } from '../api/welfareOperations';
import { outcomeTone, patientLine, visitListVariables } from '../utils/welfareRules';
import { HealthVisitDialog } from './HealthVisitDialog';

/** The sick bay: visits by students and staff, searched and recorded on the server only. */
export function SickBay() {
  const client = useApolloClient();
  const run = useRunMutation();
  const [search, setSearch] = useState('');
  const [since, setSince] = useState('');
  const [editing, setEditing] = useState<HealthVisit | 'new' | null>(null);
  const [viewing, setViewing] = useState<HealthVisit | null>(null);
  const query = useQuery(HEALTH_VISITS, {
    variables: visitListVariables(search, since),
    fetchPolicy: 'network-only',
  });
  const refetch = () => query.refetch().catch(() => undefined);

  const remove = async (visit: HealthVisit) => {
    if (!(await confirmDelete(`Delete the visit by ${visit.patientName}?`))) return;
    const done = await run(
      client.mutate({ mutation: DELETE_HEALTH_VISIT, variables: { id: visit.id } }),
      'Visit deleted',
    );
    if (done) void refetch();
  };

  const columns: Array<KitColumn<HealthVisit>> = [
    { head: 'When', width: 150, cell: (visit) => formatDate(visit.visitedAt, true) },
    {
      head: 'Who',
      cell: (visit) => (
        <div>
          <strong>{visit.patientName}</strong>
          <div>{patientLine(visit)}</div>
        </div>
      ),
    },
    {
      head: 'Complaint',
      cell: (visit) => (
        <div>
          {visit.complaint}
          {visit.temperature != null && <div>{`${visit.temperature} °C`}</div>}
        </div>
      ),
    },
    {
      head: 'Outcome',
      cell: (visit) => (
        <div>
          <KitBadge tone={outcomeTone(visit.outcome)}>{humanizeEnum(visit.outcome)}</KitBadge>
          {visit.guardianNotified && <div>Guardian told</div>}
        </div>
      ),
    },
    { head: 'Recorded by', cell: (visit) => visit.recordedByName ?? '' },
    {
      head: 'Actions',
      cell: (visit) => (
        <>
          <KitButton kind="ghost" onClick={() => setViewing(visit)}>
            View
          </KitButton>
          <KitButton kind="ghost" onClick={() => setEditing(visit)}>
            Edit
          </KitButton>
          <KitButton kind="danger" onClick={() => void remove(visit)}>
            Delete
          </KitButton>
        </>
      ),
    },
  ];

  return (
    <KitPage
      title="Sick Bay"
      hint="Visits to the sick bay by students and staff. Needs an internet connection."
      actions={<KitButton onClick={() => setEditing('new')}>Record a visit</KitButton>}
    >
      <KitToolbar>
        <KitField label="Search">
          <KitInput value={search} placeholder="Name or complaint" onChange={(e) => setSearch(e.target.value)} />
        </KitField>
        <KitField label="Since">
          <KitInput type="date" value={since} onChange={(e) => setSince(e.target.value)} />
        </KitField>
      </KitToolbar>
      <KitTable
        columns={columns}
        rows={query.data?.healthVisits}
        state={{ loading: query.loading, error: query.error }}
        empty="No visits recorded."
      />
      {editing && (
        <HealthVisitDialog
          visit={editing === 'new' ? null : editing}
          onClose={() => setEditing(null)}
          onSaved={refetch}
        />
      )}
      {viewing && <HealthVisitView visit={viewing} onClose={() => setViewing(null)} />}
    </KitPage>
  );
}

/** One visit as recorded: when, the outcome, the complaint and whatever else was written down. */
function HealthVisitView({ visit, onClose }: { visit: HealthVisit; onClose: () => void }) {
  return (
    <KitModal title={visit.patientName} onClose={onClose}>
      <p>{`${formatDate(visit.visitedAt, true)} · ${humanizeEnum(visit.outcome)}`}</p>
      <h3>Complaint</h3>
      <p>{visit.complaint}</p>
      {visit.treatment && (
        <>
          <h3>Treatment given</h3>
          <p>{visit.treatment}</p>
        </>
      )}
      {visit.medication && (
        <>
          <h3>Medication</h3>
          <p>{visit.medication}</p>
        </>
      )}
      {visit.notes && (
        <>
          <h3>Notes</h3>
          <RenderHTML text={visit.notes} />
        </>
      )}
    </KitModal>
  );
}
