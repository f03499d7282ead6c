import { useMutation, useQuery } from '@apollo/client';
import {
  CONTINUITY_CHECKLISTS,
  CONTINUITY_ITEM_LABEL_MAX,
  CONTINUITY_KINDS,
  CONTINUITY_PHASES,
  type ContinuityKind,
  type ContinuityPhase,
} from '@qen/contract';
import { useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitField, KitInput, KitModal, KitSelect, KitTable } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import {
  CONTINUITY_CHECKLIST_ITEMS,
  DELETE_CONTINUITY_CHECKLIST_ITEM,
  SAVE_CONTINUITY_CHECKLIST_ITEM,
} from '../api/continuityOperations';
import type { SchoolChecklistItem } from '../types';
import { phaseWords } from '../utils/incidentText';
import styles from './Continuity.module.css';

interface Draft {
  id: string | null;
  kind: ContinuityKind;
  phase: ContinuityPhase;
  label: string;
  order: string;
}

const INTRO =
  "Each kind of incident starts with QEN's checklist. Add your school's own steps here, such as who to ring or where the generator key is kept. Incidents already started are not changed.";

/** The school's own checklist steps for each kind of incident, added to every new incident of that kind. */
export function ContinuityChecklistSettings() {
  const online = useOnlineStatus();
  const items = useQuery(CONTINUITY_CHECKLIST_ITEMS, { fetchPolicy: 'no-cache', skip: !online });
  const [saveItem] = useMutation(SAVE_CONTINUITY_CHECKLIST_ITEM, { errorPolicy: 'all' });
  const [deleteItem] = useMutation(DELETE_CONTINUITY_CHECKLIST_ITEM, { errorPolicy: 'all' });
  const run = useRunMutation();
  const [kind, setKind] = useState<ContinuityKind>('INTERNET');
  const [draft, setDraft] = useState<Draft | null>(null);
  const [saving, setSaving] = useState(false);

  if (!online)
    return (
      <section aria-label="Continuity checklists">
        <p>Connect to the internet to change the continuity checklists.</p>
      </section>
    );

  const ofKind = (items.data?.continuityChecklistItems ?? []).filter((i) => i.kind === kind);
  const save = async () => {
    if (!draft) return;
    setSaving(true);
    const order = Number(draft.order);
    const done = await run(
      saveItem({
        variables: {
          input: {
            id: draft.id,
            kind: draft.kind,
            phase: draft.phase,
            label: draft.label.trim(),
            order: Number.isFinite(order) && draft.order.trim() !== '' ? Math.trunc(order) : 0,
          },
        },
      }),
      'Saved',
    );
    setSaving(false);
    if (!done) return;
    setDraft(null);
    void items.refetch();
  };
  const remove = async (item: SchoolChecklistItem) => {
    const sure = await confirmDialog(`Remove "${item.label}"? Incidents already started keep it.`, {
      confirmLabel: 'Remove',
    });
    if (!sure) return;
    if (await run(deleteItem({ variables: { id: item.id } }), 'Removed')) void items.refetch();
  };

  return (
    <section aria-label="Continuity checklists">
      <p>{INTRO}</p>
      <KitField label="Kind of incident">
        <KitSelect
          value={kind}
          options={CONTINUITY_KINDS}
          onChange={(e) => setKind(e.target.value as ContinuityKind)}
        />
      </KitField>
      <p>
        <strong>QEN&apos;s items:</strong> {CONTINUITY_CHECKLISTS[kind].map((s) => s.label).join('; ')}.
      </p>
      <KitTable<SchoolChecklistItem & Record<string, unknown>>
        rows={ofKind as Array<SchoolChecklistItem & Record<string, unknown>>}
        state={{ loading: items.loading, error: items.error ?? null }}
        empty="No items of your own for this kind yet."
        columns={[
          { head: 'Item', cell: (row) => row.label },
          { head: 'When', cell: (row) => phaseWords(row.phase) },
          {
            head: '',
            cell: (row) => (
              <span className={styles.statusLine}>
                {/* Each row's buttons name their item: a screen reader lists them out of the table. */}
                <KitButton
                  kind="ghost"
                  aria-label={`Edit ${row.label}`}
                  onClick={() => setDraft({ ...row, order: String(row.order) })}
                >
                  Edit
                </KitButton>
                <KitButton kind="danger" aria-label={`Remove ${row.label}`} onClick={() => void remove(row)}>
                  Remove
                </KitButton>
              </span>
            ),
          },
        ]}
      />
      <KitButton onClick={() => setDraft({ id: null, kind, phase: 'DURING', label: '', order: String(ofKind.length) })}>
        Add an item
      </KitButton>
      {draft && (
        <KitModal
          title={draft.id ? 'Change item' : 'Add an item'}
          onClose={() => setDraft(null)}
          onSave={() => void save()}
          saving={saving}
          canSave={draft.label.trim().length > 0}
        >
          <KitField label="Kind of incident">
            <KitSelect
              value={draft.kind}
              options={CONTINUITY_KINDS}
              onChange={(e) => setDraft({ ...draft, kind: e.target.value as ContinuityKind })}
            />
          </KitField>
          <KitField label="When">
            <KitSelect
              value={draft.phase}
              options={CONTINUITY_PHASES}
              onChange={(e) => setDraft({ ...draft, phase: e.target.value as ContinuityPhase })}
            />
          </KitField>
          <KitField label="Item">
            <KitInput
              value={draft.label}
              maxLength={CONTINUITY_ITEM_LABEL_MAX}
              onChange={(e) => setDraft({ ...draft, label: e.target.value })}
            />
          </KitField>
          <KitField label="Order" hint="Lower numbers come first.">
            <KitInput value={draft.order} onChange={(e) => setDraft({ ...draft, order: e.target.value })} />
          </KitField>
        </KitModal>
      )}
    </section>
  );
}
