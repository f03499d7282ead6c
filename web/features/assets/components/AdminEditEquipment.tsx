import { useApolloClient } from '@apollo/client';
import { useCallback, useState } from 'react';
import { useParams } from 'react-router-dom';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { isLocalId } from '@/core/data/changeLog';
import { errorText } from '@/core/data/errors';
import { KitButton, KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  CREATE_EQUIPMENT_UNIT,
  CREATE_MAINTENANCE_LOG,
  DELETE_EQUIPMENT_UNIT,
  UPDATE_EQUIPMENT_PROFILE,
  UPDATE_EQUIPMENT_UNIT,
  type EquipmentAnswers,
} from '../api/equipment';
import { useLocalEquipment } from '../hooks/useLocalEquipment';
import {
  newLocalId,
  newUnit,
  offlineIssueLog,
  parseQuantity,
  profileChanges,
  storedEquipment,
  storedUnit,
  underMaintenance,
  unitChanges,
  type EquipmentForm,
  type EquipmentRecord,
} from '../utils/equipmentRules';
import { AssetImagesPart, EditPart, EditPartActions, usePartEditor, type SaveAssetChanges } from './AssetEditParts';
import { EditableUnitCard, UnitImageField, type UnitActions } from './EquipmentUnitEditor';
import { EquipmentFields } from './EquipmentFields';
import styles from './Facilities.module.css';

type Row = Record<string, unknown>;

const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const isOn = (value: unknown) => value === true || Number(value) > 0;

function formOf(row: EquipmentRecord): EquipmentForm {
  return {
    name: textOf(row.name),
    type: textOf(row.type),
    quantity: textOf(row.quantity),
    isGrouped: isOn(row.isGrouped),
    description: textOf(row.description),
  };
}

function DetailsPart({ row, save }: { row: EquipmentRecord; save: SaveAssetChanges }) {
  const editor = usePartEditor();
  const [draft, setDraft] = useState<EquipmentForm>(formOf(row));
  // While closed the fields follow the stored record.
  const form = editor.open ? draft : formOf(row);
  const set = (field: keyof EquipmentForm) => (value: string | boolean) => setDraft((f) => ({ ...f, [field]: value }));
  const quantityError = parseQuantity(form.quantity, 0).error;
  return (
    <EditPart
      title="Details"
      action={
        <EditPartActions
          editor={editor}
          canSave={!quantityError && Boolean(draft.name.trim())}
          onEdit={() => {
            setDraft(formOf(row));
            editor.setOpen(true);
          }}
          onSave={() => void editor.run(() => save(profileChanges(draft), 'Profile updated'))}
        />
      }
    >
      <fieldset disabled={!editor.open} className={styles.grid}>
        <EquipmentFields form={form} set={set} isNew={false} quantityHint={quantityError} />
      </fieldset>
    </EditPart>
  );
}

const EMPTY_UNIT = { label: '', serialNumber: '', location: '', image: '' };

function AddUnitForm({ isOnline, onAdd }: { isOnline: boolean; onAdd: (unit: typeof EMPTY_UNIT) => Promise<boolean> }) {
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState(EMPTY_UNIT);
  const [adding, setAdding] = useState(false);
  const set = (field: keyof typeof EMPTY_UNIT) => (value: string) => setForm((f) => ({ ...f, [field]: value }));
  if (!open) return <KitButton onClick={() => setOpen(true)}>Add a unit</KitButton>;
  return (
    <section className={styles.sectionCard} aria-label="New unit">
      <KitField label="Label">
        <KitInput value={form.label} onChange={(e) => set('label')(e.target.value)} />
      </KitField>
      <KitField label="Serial number">
        <KitInput value={form.serialNumber} onChange={(e) => set('serialNumber')(e.target.value)} />
      </KitField>
      <KitField label="Location">
        <KitInput value={form.location} onChange={(e) => set('location')(e.target.value)} />
      </KitField>
      <UnitImageField image={form.image} isOnline={isOnline} onChange={set('image')} />
      <div className={kitStyles.row}>
        <KitButton
          disabled={!form.label.trim() || adding}
          onClick={async () => {
            setAdding(true);
            const done = await onAdd(form);
            setAdding(false);
            if (done) {
              setForm(EMPTY_UNIT);
              setOpen(false);
            }
          }}
        >
          Add
        </KitButton>
        <KitButton kind="ghost" onClick={() => setOpen(false)}>
          Cancel
        </KitButton>
      </div>
    </section>
  );
}

/** Changes one equipment item part by part, and its units: added, changed, removed, sent for repair. */
export function AdminEditEquipment() {
  const { id = '' } = useParams();
  const client = useApolloClient();
  const show = useNotify();
  const schoolId = useSchoolIdForRole('admin');
  const { row, loading, reload } = useLocalEquipment(id, { fetchWhenMissing: true });
  const items = useOfflineSave({ store: 'equipment', reload });
  const units = useOfflineSave({ store: 'equipment_units', reload });
  const isOnline = units.isOnline;
  const [editingUnit, setEditingUnit] = useState<string | null>(null);
  const [reportingUnit, setReportingUnit] = useState<string | null>(null);
  const { save: saveItem } = items;
  const { save: saveUnit, removeRecord: removeUnit } = units;

  const saveProfile = useCallback<SaveAssetChanges>(
    async (changes, message) => {
      // An item not yet pushed is unknown to the server: its changes join the queued record.
      const kept = await saveItem<EquipmentAnswers>({
        mutate: isLocalId(id)
          ? undefined
          : (withLinks) =>
              client.mutate({
                mutation: UPDATE_EQUIPMENT_PROFILE,
                variables: { input: withLinks({ id, ...changes }) },
                errorPolicy: 'all',
              }),
        pickRecord: (data) => storedEquipment(data?.updateEquipment),
        localRecord: { id, ...changes },
        successMessage: message,
      });
      return kept !== false;
    },
    [client, id, saveItem],
  );

  const addUnit = async (form: typeof EMPTY_UNIT) => {
    const unit = newUnit(form, id);
    const kept = await saveUnit<EquipmentAnswers>({
      mutate: isLocalId(id)
        ? undefined
        : (withLinks) =>
            client.mutate({
              mutation: CREATE_EQUIPMENT_UNIT,
              variables: { input: withLinks(unit) },
              errorPolicy: 'all',
            }),
      pickRecord: (data) => storedUnit(data?.createEquipmentUnit, { parent: id, school: schoolId }),
      localRecord: { id: newLocalId('unit'), ...unit, school: schoolId },
      successMessage: 'Unit added',
    });
    return kept !== false;
  };

  const actions: UnitActions = {
    save: async (unitId, form) => {
      const changes = unitChanges(form);
      const kept = await saveUnit<EquipmentAnswers>({
        mutate: isLocalId(unitId)
          ? undefined
          : (withLinks) =>
              client.mutate({
                mutation: UPDATE_EQUIPMENT_UNIT,
                variables: { input: withLinks({ id: unitId, ...changes }) },
                errorPolicy: 'all',
              }),
        pickRecord: (data) => storedUnit(data?.updateEquipmentUnit),
        localRecord: { id: unitId, ...changes },
        successMessage: 'Unit updated',
      });
      return kept !== false;
    },
    remove: (unitId) =>
      removeUnit({
        mutate: isLocalId(unitId)
          ? undefined
          : () => client.mutate({ mutation: DELETE_EQUIPMENT_UNIT, variables: { id: unitId }, errorPolicy: 'all' }),
        id: unitId,
        successMessage: 'Unit removed',
      }),
    logIssue: async (unitId, issue) => {
      const mark = underMaintenance(unitId);
      const message = 'Maintenance issue logged — unit marked under maintenance';
      /** Keeps the log on this computer for the next push; false, having said why, when it cannot. */
      const keepLogHere = async () => {
        try {
          await DB.put(
            'maintenance_logs',
            offlineIssueLog(unitId, issue, schoolId, newLocalId('ml'), new Date()),
            true,
          );
          return true;
        } catch (error) {
          show('error', `Could not save offline: ${errorText(error)}`);
          return false;
        }
      };
      if (isOnline && !isLocalId(unitId)) {
        // The server keeps the log; the mark is stored here clean, and the next pull brings the log.
        const call = { answered: false };
        const kept = await saveUnit<EquipmentAnswers>({
          mutate: async () => {
            const answer = await client.mutate({
              mutation: CREATE_MAINTENANCE_LOG,
              variables: { input: { ref: { id: unitId, model: 'EquipmentUnit' }, issue, status: 'PENDING' } },
              errorPolicy: 'all',
            });
            call.answered = true;
            return answer;
          },
          pickRecord: (data) => (data?.createMaintenanceLog?.id ? mark : null),
          localRecord: mark,
          successMessage: message,
        });
        if (kept === false) return false;
        // The call never reached the server, so the mark was queued here: the log goes with it.
        return call.answered || keepLogHere();
      }
      // The log goes first: a unit marked for an issue nobody kept would lose what was reported.
      if (!(await keepLogHere())) return false;
      const kept = await saveUnit({ localRecord: mark, successMessage: message });
      return kept !== false;
    },
  };

  if (!id) return <Info text="No equipment was specified." />;
  if (!row) return loading ? <Spinner message="Loading equipment…" /> : <p>This equipment could not be found.</p>;

  const unitList = Array.isArray(row.units) ? (row.units as Row[]) : [];
  return (
    <div className={styles.page}>
      <header>
        <h1 className={styles.title}>Editing {textOf(row.name)}</h1>
      </header>
      <DetailsPart row={row} save={saveProfile} />
      <AssetImagesPart
        images={Array.isArray(row.images) ? row.images.map(String) : []}
        save={saveProfile}
        heading="Add equipment image"
        folder="equipment"
      />
      <EditPart title={`Units (${unitList.length})`}>
        {unitList.length ? (
          <ul className={styles.list} aria-label="Units">
            {unitList.map((unit) => {
              const unitId = textOf(unit.id);
              return (
                <EditableUnitCard
                  key={unitId}
                  unit={unit}
                  isOnline={isOnline}
                  editing={editingUnit === unitId}
                  reporting={reportingUnit === unitId}
                  onEdit={(open) => setEditingUnit(open ? unitId : null)}
                  onReport={(open) => setReportingUnit(open ? unitId : null)}
                  actions={actions}
                />
              );
            })}
          </ul>
        ) : (
          <p className={styles.muted}>No units yet</p>
        )}
        <AddUnitForm isOnline={isOnline} onAdd={addUnit} />
      </EditPart>
    </div>
  );
}
