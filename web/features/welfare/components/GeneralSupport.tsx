import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitModal, KitPage, KitTable, KitTabs, type KitColumn } from '@/core/ui/compact/kit';
import { confirmDelete, formatDate, humanizeEnum, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import {
  DELETE_SUPPORT_REQUEST,
  SAVE_SUPPORT_REQUEST,
  SUPPORT_REQUESTS,
  type SupportRequest,
} from '../api/welfareOperations';
import {
  SUPPORT_TABS,
  priorityTone,
  requestLine,
  requestListVariables,
  requestStatusTone,
  type SupportTab,
} from '../utils/welfareRules';
import { SupportRequestDialog } from './SupportRequestDialog';

/** General support: repairs, supplies, set-ups and errands, logged, given out and followed to done on the server. */
export function GeneralSupport() {
  const client = useApolloClient();
  const run = useRunMutation();
  const [tab, setTab] = useState<SupportTab>('ALL');
  const [editing, setEditing] = useState<SupportRequest | 'new' | null>(null);
  const [viewing, setViewing] = useState<SupportRequest | null>(null);
  const query = useQuery(SUPPORT_REQUESTS, {
    variables: requestListVariables(tab),
    fetchPolicy: 'network-only',
  });
  const refetch = () => query.refetch().catch(() => undefined);

  // The quick actions send the status alone, so what the dialog holds (a resolution typed earlier) stays.
  const moveTo = async (request: SupportRequest, status: string, message: string) => {
    const done = await run(
      client.mutate({ mutation: SAVE_SUPPORT_REQUEST, variables: { id: request.id, input: { status } } }),
      message,
    );
    if (done) void refetch();
  };

  const remove = async (request: SupportRequest) => {
    if (!(await confirmDelete(`Delete "${request.title}"?`))) return;
    const done = await run(
      client.mutate({ mutation: DELETE_SUPPORT_REQUEST, variables: { id: request.id } }),
      'Request deleted',
    );
    if (done) void refetch();
  };

  const columns: Array<KitColumn<SupportRequest>> = [
    {
      head: 'Request',
      cell: (request) => (
        <div>
          <strong>{request.title}</strong>
          <div>{requestLine(request, humanizeEnum)}</div>
        </div>
      ),
    },
    {
      head: 'Priority',
      cell: (request) => <KitBadge tone={priorityTone(request.priority)}>{humanizeEnum(request.priority)}</KitBadge>,
    },
    { head: 'Given to', cell: (request) => request.assignedTo?.name ?? 'Nobody yet' },
    {
      head: 'Status',
      cell: (request) => <KitBadge tone={requestStatusTone(request.status)}>{humanizeEnum(request.status)}</KitBadge>,
    },
    { head: 'Logged', cell: (request) => formatDate(request.createdAt) },
    {
      head: 'Actions',
      cell: (request) => (
        <>
          {request.status === 'OPEN' && (
            <KitButton kind="ghost" onClick={() => void moveTo(request, 'IN_PROGRESS', 'Started')}>
              Start
            </KitButton>
          )}
          {(request.status === 'OPEN' || request.status === 'IN_PROGRESS') && (
            <KitButton kind="ghost" onClick={() => void moveTo(request, 'DONE', 'Marked done')}>
              Done
            </KitButton>
          )}
          <KitButton kind="ghost" onClick={() => setViewing(request)}>
            View
          </KitButton>
          <KitButton kind="ghost" onClick={() => setEditing(request)}>
            Edit
          </KitButton>
          <KitButton kind="danger" onClick={() => void remove(request)}>
            Delete
          </KitButton>
        </>
      ),
    },
  ];

  return (
    <KitPage
      title="General Support"
      hint="Repairs, supplies, set-ups and errands for the support staff. Needs an internet connection."
      actions={<KitButton onClick={() => setEditing('new')}>Log a request</KitButton>}
    >
      <KitTabs tabs={SUPPORT_TABS} value={tab} onChange={setTab} />
      <KitTable
        columns={columns}
        rows={query.data?.supportRequests}
        state={{ loading: query.loading, error: query.error }}
        empty="No requests here."
      />
      {editing && (
        <SupportRequestDialog
          request={editing === 'new' ? null : editing}
          onClose={() => setEditing(null)}
          onSaved={refetch}
        />
      )}
      {viewing && <SupportRequestView request={viewing} onClose={() => setViewing(null)} />}
    </KitPage>
  );
}

/** One request: its status, when and by whom it was logged, the details and how it ended. */
function SupportRequestView({ request, onClose }: { request: SupportRequest; onClose: () => void }) {
  const logged = `${humanizeEnum(request.status)} · logged ${formatDate(request.createdAt)}`;
  return (
    <KitModal title={request.title} onClose={onClose}>
      <p>{request.loggedByName ? `${logged} by ${request.loggedByName}` : logged}</p>
      {request.description && <RenderHTML text={request.description} />}
      {request.resolution && (
        <>
          <h3>How it ended</h3>
          <p>
            {request.resolution}
            {request.resolvedAt ? ` (${formatDate(request.resolvedAt)})` : ''}
          </p>
        </>
      )}
    </KitModal>
  );
}
