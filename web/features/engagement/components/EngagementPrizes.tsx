import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitField, KitInput, KitPage, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import {
  CANCEL_PRIZE_REQUEST,
  CREATE_SHOP_PRIZE,
  DELETE_SHOP_PRIZE,
  FULFIL_PRIZE_REQUEST,
  GET_PRIZE_REQUESTS,
  GET_SHOP_PRIZES,
  UPDATE_SHOP_PRIZE,
  type PrizeRequest,
  type PrizeRequestStatus,
  type ShopPrize,
} from '../api/prizes';
import { useEngagementRun } from '../hooks/useEngagementRun';
import { useRecordEditor, type RecordEditorProps } from '../hooks/useRecordEditor';
import { useRecordList } from '../hooks/useRecordList';
import { newPrizeForm, prizeInputOf, stockText, type PrizeForm } from '../utils/rewardsFormat';
import { AskFirst } from './AskFirst';
import styles from './Engagement.module.css';
import { ListStates } from './ListStates';
import { EditDelete, EditorCard, NameField, RecordTable } from './RecordEditing';

const PRIZE_REQUEST_FILTERS: ReadonlyArray<readonly [PrizeRequestStatus, string]> = [
  ['PENDING', 'Waiting'],
  ['FULFILLED', 'Collected'],
  ['CANCELLED', 'Cancelled'],
];

const formOf = (prize: ShopPrize): PrizeForm => ({
  title: prize.title,
  description: prize.description,
  cost: String(prize.cost),
  stock: prize.stock == null ? '' : String(prize.stock),
  maxPerStudent: String(prize.maxPerStudent),
  isActive: prize.isActive,
});

/** The student shop's real prizes, and the requests to hand over or cancel. */
export function EngagementPrizes() {
  const {
    schoolId,
    query: prizes,
    data,
    editor,
    edit,
    deleting: removing,
    setDeleting: setRemoving,
    confirmDelete: confirmRemove,
  } = useRecordList<{ shopPrizes: ShopPrize[] }, PrizeForm, ShopPrize>({
    list: GET_SHOP_PRIZES,
    remove: DELETE_SHOP_PRIZE,
    removed: 'Prize removed from the shop.',
  });
  const [status, setStatus] = useState<PrizeRequestStatus>('PENDING');
  const requests = useQuery(GET_PRIZE_REQUESTS, {
    variables: { schoolId, status },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
    notifyOnNetworkStatusChange: true,
  });
  const [fulfil] = useMutation(FULFIL_PRIZE_REQUEST, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [cancel] = useMutation(CANCEL_PRIZE_REQUEST, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const { run } = useEngagementRun();
  const marking = useEngagementRun();
  const [cancelling, setCancelling] = useState<PrizeRequest | null>(null);
  const prizeList = data?.shopPrizes;
  // A changed filter shows "Loading…" rather than the other status's requests.
  const requestList = requests.loading ? undefined : requests.data?.prizeRequests;

  const reloadBoth = () => {
    void prizes.refetch();
    void requests.refetch();
  };
  const markCollected = async (request: PrizeRequest) => {
    const done = await marking.run(
      fulfil({ variables: { schoolId, id: request.id } }),
      `Marked collected by ${request.studentName}.`,
    );
    if (done) reloadBoth();
  };
  const confirmCancel = async (request: PrizeRequest) => {
    const done = await run(
      cancel({ variables: { schoolId, id: request.id } }),
      `Cancelled — ${request.cost} coins returned to ${request.studentName}.`,
    );
    if (done) reloadBoth();
  };

  return (
    <KitPage
      title="Prizes"
      hint="Real rewards students can request with the coins they earn. Hand the prize over, then mark it collected — or cancel to give the coins back."
      actions={!editor && <KitButton onClick={() => edit(null, newPrizeForm())}>New prize</KitButton>}
    >
      {editor && <PrizeEditor key={editor.id ?? 'new'} {...editor} />}
      <section className={styles.card} aria-label="In the shop">
        <h2 className={styles.cardTitle}>In the shop</h2>
        <ListStates error={prizes.error} items={prizeList} emptyText="No prizes yet.">
          {(list) => (
            <RecordTable heads={['Prize', 'Cost', 'Left', 'Waiting', 'Collected']}>
              {list.map((prize) => (
                <tr key={prize.id}>
                  <td>
                    <strong>{prize.title}</strong>
                    {!prize.isActive && (
                      <>
                        {' '}
                        <KitBadge>Hidden</KitBadge>
                      </>
                    )}
                    {prize.description && <div className={kitStyles.hint}>{prize.description}</div>}
                  </td>
                  <td>{prize.cost}</td>
                  <td>{stockText(prize.stock)}</td>
                  <td>{prize.pending}</td>
                  <td>{prize.fulfilled}</td>
                  <td>
                    <EditDelete
                      onEdit={() => edit(prize.id, formOf(prize))}
                      onDelete={() => setRemoving(prize)}
                      deleteLabel="Remove"
                    />
                  </td>
                </tr>
              ))}
            </RecordTable>
          )}
        </ListStates>
      </section>
      <section className={styles.card} aria-label="Requests">
        <h2 className={styles.cardTitle}>Requests</h2>
        <div className={styles.pills} role="group" aria-label="Show requests">
          {PRIZE_REQUEST_FILTERS.map(([value, label]) => (
            <KitButton
              key={value}
              kind={value === status ? 'primary' : 'ghost'}
              aria-pressed={value === status}
              onClick={() => setStatus(value)}
            >
              {label}
            </KitButton>
          ))}
        </div>
        <ListStates error={requests.error} items={requestList} emptyText="Nothing here.">
          {(list) => (
            <table className={kitStyles.table}>
              <thead>
                <tr>
                  <th>Student</th>
                  <th>Prize</th>
                  <th>Coins</th>
                  <th>Requested</th>
                  {status === 'PENDING' && <th aria-label="Actions" />}
                </tr>
              </thead>
              <tbody>
                {list.map((request) => (
                  <tr key={request.id}>
                    <td>{request.studentName}</td>
                    <td>
                      {request.title}
                      {request.note && <div className={kitStyles.hint}>{request.note}</div>}
                    </td>
                    <td>{request.cost}</td>
                    <td>{request.createdAt ? formatDate(request.createdAt) : '—'}</td>
                    {request.status === 'PENDING' && (
                      <td>
                        <KitButton disabled={marking.busy} onClick={() => void markCollected(request)}>
                          Mark collected
                        </KitButton>{' '}
                        <KitButton kind="danger" onClick={() => setCancelling(request)}>
                          Cancel
                        </KitButton>
                      </td>
                    )}
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </ListStates>
      </section>
      <AskFirst
        item={removing}
        header="Remove prize?"
        text={(p) => `"${p.title}" leaves the shop. Requests already made stay below to hand over or cancel.`}
        onConfirm={(p) => void confirmRemove(p)}
        onClose={() => setRemoving(null)}
      />
      <AskFirst
        item={cancelling}
        header="Cancel request?"
        text={(r) => `${r.studentName} gets their ${r.cost} coins back.`}
        onConfirm={(r) => void confirmCancel(r)}
        onClose={() => setCancelling(null)}
      />
    </KitPage>
  );
}

function PrizeEditor({ schoolId, id, initial, onClose, onSaved }: RecordEditorProps<PrizeForm>) {
  const { form, set, save, busy } = useRecordEditor({
    schoolId,
    id,
    initial,
    inputOf: prizeInputOf,
    create: CREATE_SHOP_PRIZE,
    update: UPDATE_SHOP_PRIZE,
    messages: { created: 'Prize added.', updated: 'Prize updated.' },
    onClose,
    onSaved,
  });

  return (
    <EditorCard noun="prize" editing={Boolean(id)} busy={busy} onSave={() => void save()} onCancel={onClose}>
      <NameField
        value={form.title}
        maxLength={60}
        placeholder="Lunch with the principal"
        onChange={(v) => set('title', v)}
      />
      <KitField label="Description (optional)">
        <KitTextArea value={form.description} maxLength={200} onChange={(e) => set('description', e.target.value)} />
      </KitField>
      <KitField label="Cost (coins)">
        <KitInput type="number" min={1} max={100000} value={form.cost} onChange={(e) => set('cost', e.target.value)} />
      </KitField>
      <KitField label="How many to give (empty = no limit)">
        <KitInput type="number" min={0} value={form.stock} onChange={(e) => set('stock', e.target.value)} />
      </KitField>
      <KitField label="Most one student can get">
        <KitInput
          type="number"
          min={1}
          max={100}
          value={form.maxPerStudent}
          onChange={(e) => set('maxPerStudent', e.target.value)}
        />
      </KitField>
      <label>
        <input type="checkbox" checked={form.isActive} onChange={(e) => set('isActive', e.target.checked)} /> Show in
        the shop
      </label>
      <p className={styles.note}>
        Students earn one coin for every point they earn. Price a prize so it takes a few weeks of regular effort — you
        can see typical points on the Overview page.
      </p>
    </EditorCard>
  );
}
