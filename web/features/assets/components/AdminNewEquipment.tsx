import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { isLocalId } from '@/core/data/changeLog';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_EQUIPMENT, CREATE_EQUIPMENT_UNIT_SEED, type EquipmentAnswers } from '../api/equipment';
import {
  EMPTY_EQUIPMENT_FORM,
  initialUnits,
  newEquipmentInput,
  newLocalId,
  parseQuantity,
  storedEquipment,
  type EquipmentForm,
  type UnitRow,
} from '../utils/equipmentRules';
import { EquipmentFields } from './EquipmentFields';
import styles from './Facilities.module.css';
import { AssetSection, NewAssetPage, useNewAsset, type NewAssetTexts } from './NewAssetPage';

const emptyRow = (): UnitRow => ({ key: newLocalId('row'), label: '', serialNumber: '' });

function UnitRows({ rows, onChange }: { rows: UnitRow[]; onChange: (rows: UnitRow[]) => void }) {
  const change = (key: string, field: 'label' | 'serialNumber', value: string) =>
    onChange(rows.map((row) => (row.key === key ? { ...row, [field]: value } : row)));
  return (
    <>
      {rows.map((row, index) => (
        <div key={row.key} className={styles.searchRow}>
          <KitInput
            aria-label={`Unit ${index + 1} label`}
            placeholder="Label, e.g. Projector A"
            value={row.label}
            onChange={(e) => change(row.key, 'label', e.target.value)}
          />
          <KitInput
            aria-label={`Unit ${index + 1} serial number`}
            placeholder="Serial number"
            value={row.serialNumber}
            onChange={(e) => change(row.key, 'serialNumber', e.target.value)}
          />
          <KitButton
            kind="ghost"
            aria-label={`Remove unit ${index + 1}`}
            onClick={() => onChange(rows.filter((other) => other.key !== row.key))}
          >
            ×
          </KitButton>
        </div>
      ))}
      <KitButton kind="ghost" onClick={() => onChange([...rows, emptyRow()])}>
        Add a unit
      </KitButton>
    </>
  );
}

const TEXTS: NewAssetTexts = {
  title: 'Add new equipment',
  hint: 'Projectors, lab kits, sports gear — anything tracked as individually assignable units.',
  offlineNotice: "You're offline — the equipment will be saved locally and synced when you're back online.",
  createLabel: 'Create equipment',
};
const IMAGE_UPLOAD = { heading: 'Add equipment image', folder: 'equipment' };

/** The full page for new equipment: details, initial units and pictures, saved online or kept offline. */
export function AdminNewEquipment() {
  const navigate = useNavigate();
  const client = useApolloClient();
  const notify = useNotify();
  const schoolId = useSchoolIdForRole('admin');
  const { save, isOnline, images, setError, setSaving, page } = useNewAsset('equipment');
  const [form, setForm] = useState<EquipmentForm>(EMPTY_EQUIPMENT_FORM);
  const [rows, setRows] = useState<UnitRow[]>([]);
  const set = (field: keyof EquipmentForm) => (value: string | boolean) => setForm((f) => ({ ...f, [field]: value }));

  /**
   * The units in row order, each on its own; answers the labels of those not created. They follow
   * their item: to the server when it is there, else kept here beside it for the next push.
   */
  const createUnits = async (parent: string): Promise<string[]> => {
    const failed: string[] = [];
    const parentOnServer = isOnline && !isLocalId(parent);
    for (const unit of initialUnits(rows, parent)) {
      try {
        if (parentOnServer) {
          const answer = await client.mutate({
            mutation: CREATE_EQUIPMENT_UNIT_SEED,
            variables: { input: unit },
            errorPolicy: 'all',
          });
          if (answer.errors?.length || !answer.data?.createEquipmentUnit?.id) failed.push(unit.label);
        } else {
          await DB.put('equipment_units', { id: newLocalId('row'), ...unit, school: schoolId }, true);
        }
      } catch {
        failed.push(unit.label);
      }
    }
    return failed;
  };

  const create = async () => {
    setError('');
    if (!form.name.trim()) return setError('Equipment name is required.');
    const quantity = parseQuantity(form.quantity, 1);
    if (quantity.error) return setError(quantity.error);
    const input = newEquipmentInput(form, schoolId, images);
    setSaving(true);
    const kept = await save<EquipmentAnswers>({
      mutate: (withLinks) =>
        client.mutate({ mutation: CREATE_EQUIPMENT, variables: { input: withLinks(input) }, errorPolicy: 'all' }),
      pickRecord: (data) => storedEquipment(data?.createEquipment),
      localRecord: { id: newLocalId('row'), ...input },
      successMessage: `${String(input.name)} was added`,
    });
    if (!kept || typeof kept !== 'object' || !kept.id) {
      setSaving(false);
      return setError('Could not create the equipment.');
    }
    const id = String(kept.id);
    const failed = await createUnits(id);
    setSaving(false);
    // The item is saved; units that did not make it can be added from its page, so the page goes on.
    if (failed.length) notify('warning', `These units were not created: ${failed.join(', ')}`);
    navigate(adminLinks.equipment(id));
  };

  return (
    <NewAssetPage {...page} texts={TEXTS} imageUpload={IMAGE_UPLOAD} onCreate={() => void create()}>
      <AssetSection title="Details">
        <EquipmentFields form={form} set={set} isNew />
      </AssetSection>
      <AssetSection title="Initial units">
        <Info text="Optional — you can also add units one at a time later from this equipment's profile." />
        <UnitRows rows={rows} onChange={setRows} />
      </AssetSection>
    </NewAssetPage>
  );
}
