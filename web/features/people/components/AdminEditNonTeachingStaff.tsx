import { mdiClose } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useQuery } from '@apollo/client';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { formatPersonName } from '@/core/format/personName';
import { KitBadge, KitButton, KitField, KitInput, KitPage, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GET_NON_TEACHING_STAFF_DETAIL, UPDATE_NON_TEACHING_STAFF_PROFILE } from '../api/nonTeachingStaff';
import { useStaffSectionSave } from '../hooks/useStaffSectionSave';
import { useSupervisorCandidates } from '../hooks/useSupervisorCandidates';
import { isRecordId } from '../utils/staffDetail';
import {
  NON_TEACHING_DEPARTMENTS,
  NON_TEACHING_ROLE_CATEGORIES,
  NON_TEACHING_ROLES,
  STAFF_SHIFTS,
  SUPERVISION_OFFLINE,
  directReportChips,
  equipmentFields,
  equipmentRows,
  freshRowKey,
  licenseFields,
  licenseFormOf,
  needsConnectionToSave,
  supervisionFields,
  supervisionFormOf,
  toggleReport,
  type EquipmentRow,
  type StaffCandidate,
  type SupervisionForm,
} from '../utils/nonTeachingStaff';
import { ProfileSection } from './AdminEditTeacher';
import { titleOptions } from './NewStaffFields';
import { StaffPermissionsEditor } from './StaffPermissionsEditor';

type Rec = Record<string, unknown>;
type Save = (fields: Rec, label: string) => Promise<boolean>;

/** A section of the page with its own edit mode: Edit opens it, Save and Cancel close it. */
function EditableSection({
  title,
  editing,
  saving,
  onEdit,
  onSave,
  onCancel,
  children,
}: {
  title: string;
  editing: boolean;
  saving: boolean;
  onEdit: () => void;
  onSave: () => void;
  onCancel: () => void;
  children: ReactNode;
}) {
  return (
    <section className={kitStyles.card} aria-label={title}>
      <div className={kitStyles.row}>
        <h2 className={kitStyles.cardTitle}>{title}</h2>
        {!editing && (
          <KitButton kind="ghost" onClick={onEdit}>
            Edit
          </KitButton>
        )}
      </div>
      {children}
      {editing && (
        <div className={kitStyles.row}>
          <KitButton onClick={onSave} disabled={saving}>
            {saving ? 'Saving…' : 'Save'}
          </KitButton>
          <KitButton kind="ghost" disabled={saving} onClick={onCancel}>
            Cancel
          </KitButton>
        </div>
      )}
    </section>
  );
}

/**
 * A section's form, refilled from the shown record whenever that changes outside edit mode, and
 * its save, which closes edit mode only when it went through.
 */
function useSectionForm<F>(record: Rec, fill: (record: Rec) => F, send: (form: F) => Promise<boolean>) {
  const [editing, setEditing] = useState(false);
  const [saving, setSaving] = useState(false);
  const [form, setForm] = useState<F>(() => fill(record));
  // Callers pass a fresh `fill` each render: only the record and the edit flag refill the form.
  const fillRef = useRef(fill);
  fillRef.current = fill;
  useEffect(() => {
    if (!editing) setForm(fillRef.current(record));
  }, [record, editing]);
  const save = async () => {
    setSaving(true);
    const saved = await send(form);
    setSaving(false);
    if (saved) setEditing(false);
  };
  return {
    form,
    setForm,
    editing,
    saving,
    section: {
      editing,
      saving,
      onEdit: () => setEditing(true),
      onSave: () => void save(),
      onCancel: () => setEditing(false),
    },
  };
}

function SupervisionSection({
  record,
  candidates,
  isOnline,
  onSave,
}: {
  record: Rec;
  candidates: StaffCandidate[];
  isOnline: boolean;
  onSave: Save;
}) {
  const selfId = String(record.id ?? '');
  const { form, setForm, editing, section } = useSectionForm<SupervisionForm>(record, supervisionFormOf, (f) =>
    onSave(supervisionFields(f), 'Role & supervision updated'),
  );
  const set = (key: keyof SupervisionForm, value: string) => setForm((f) => ({ ...f, [key]: value }));
  const select = (
    label: string,
    key: keyof SupervisionForm,
    options: ReadonlyArray<readonly [string, string]>,
    none: string,
  ) => (
    <KitField label={label}>
      <KitSelect
        value={form[key] as string}
        disabled={!editing}
        placeholder={none}
        options={options}
        onChange={(e) => set(key, e.target.value)}
      />
    </KitField>
  );
  const chips = directReportChips(candidates, selfId, form.supervisor, form.subordinates);
  const shownReports = Array.isArray(record.subordinates) ? (record.subordinates as Rec[]) : [];
  return (
    <EditableSection title="Role & supervision" {...section}>
      {!isOnline && <p className={kitStyles.hint}>Needs a connection</p>}
      <div className={kitStyles.cards}>
        {select('Role', 'role', titleOptions(NON_TEACHING_ROLES), 'Not set')}
        {select('Role category', 'roleCategory', titleOptions(NON_TEACHING_ROLE_CATEGORIES), 'Not set')}
        {select('Department', 'department', titleOptions(NON_TEACHING_DEPARTMENTS), 'Not specified')}
        {select('Shift', 'shift', titleOptions(STAFF_SHIFTS), 'Not specified')}
        {select(
          'Supervisor',
          'supervisor',
          candidates.filter((c) => c.id !== selfId).map((c) => [c.id, c.label] as const),
          'No supervisor',
        )}
      </div>
      <h3 className={kitStyles.cardTitle}>Direct reports</h3>
      {editing ? (
        chips.length ? (
          <div className={kitStyles.row} role="group" aria-label="Direct reports">
            {chips.map((chip) => (
              <KitButton
                key={chip.id}
                kind={chip.marked ? 'primary' : 'ghost'}
                aria-pressed={chip.marked}
                onClick={() => setForm((f) => ({ ...f, subordinates: toggleReport(f.subordinates, chip.id) }))}
              >
                {chip.label}
              </KitButton>
            ))}
          </div>
        ) : (
          <p className={kitStyles.hint}>No other staff members exist yet.</p>
        )
      ) : shownReports.length ? (
        <div className={kitStyles.row}>
          {shownReports.map((person) => (
            <KitBadge key={String(person.id)}>{formatPersonName(person)}</KitBadge>
          ))}
        </div>
      ) : (
        <p className={kitStyles.hint}>No direct reports</p>
      )}
    </EditableSection>
  );
}

function EquipmentSection({ record, onSave }: { record: Rec; onSave: Save }) {
  const {
    form: rows,
    setForm: setRows,
    editing,
    section,
  } = useSectionForm<EquipmentRow[]>(
    record,
    (r) => equipmentRows(r.assignedEquipment),
    (all) => onSave({ assignedEquipment: equipmentFields(all) }, 'Assigned equipment updated'),
  );
  const setRow = (key: string, change: Partial<EquipmentRow>) =>
    setRows((all) => all.map((row) => (row.key === key ? { ...row, ...change } : row)));
  const items = Array.isArray(record.assignedEquipment) ? (record.assignedEquipment as Rec[]) : [];
  return (
    <EditableSection title="Assigned equipment" {...section}>
      {editing ? (
        <>
          {rows.map((row) => (
            <div key={row.key} className={kitStyles.row} data-testid="equipment-row">
              <KitInput
                placeholder="Equipment name"
                value={row.name}
                onChange={(e) => setRow(row.key, { name: e.target.value })}
              />
              <KitInput
                placeholder="Serial number"
                value={row.serialNumber}
                onChange={(e) => setRow(row.key, { serialNumber: e.target.value })}
              />
              <KitInput
                type="date"
                aria-label="Assigned date"
                value={row.assignedDate}
                onChange={(e) => setRow(row.key, { assignedDate: e.target.value })}
              />
              <KitButton
                kind="ghost"
                aria-label="Remove"
                title="Remove"
                onClick={() => setRows((all) => all.filter((r) => r.key !== row.key))}
              >
                <Icon path={mdiClose} size={0.7} aria-hidden="true" />
              </KitButton>
            </div>
          ))}
          <KitButton
            kind="ghost"
            onClick={() =>
              setRows((all) => [...all, { key: freshRowKey(), name: '', serialNumber: '', assignedDate: '' }])
            }
          >
            Add equipment
          </KitButton>
        </>
      ) : items.length ? (
        <ul>
          {items.map((item, i) => (
            <li key={String(item.id ?? i)}>
              {String(item.name ?? '')} — {item.serialNumber ? `S/N: ${String(item.serialNumber)}` : 'No serial'}
            </li>
          ))}
        </ul>
      ) : (
        <p className={kitStyles.hint}>No equipment assigned</p>
      )}
    </EditableSection>
  );
}

function LicenseSection({ record, onSave }: { record: Rec; onSave: Save }) {
  const { form, setForm, editing, section } = useSectionForm(
    record,
    (r) => licenseFormOf(r.license),
    (f) => onSave({ license: licenseFields(f) }, 'License updated'),
  );
  const field = (label: string, key: keyof typeof form, type = 'text') => (
    <KitField label={label}>
      <KitInput
        type={type}
        value={form[key]}
        disabled={!editing}
        onChange={(e) => setForm((f) => ({ ...f, [key]: e.target.value }))}
      />
    </KitField>
  );
  return (
    <EditableSection title="License" {...section}>
      <div className={kitStyles.cards}>
        {field('License number', 'number')}
        {field('License type', 'type')}
        {field('Expiry date', 'expiryDate', 'date')}
      </div>
    </EditableSection>
  );
}

/** The administrator's page for changing a non-teaching staff member, section by section. */
export function AdminEditNonTeachingStaff() {
  const { id = '' } = useParams();
  const navigate = useNavigate();
  const show = useNotify();
  const candidates = useSupervisorCandidates();
  const local = useLoadFromDB<Rec>({
    store: 'non_teaching_staff_with_details',
    id: id || undefined,
    enabled: Boolean(id),
  });
  const online = useOnlineStatus();
  const server = useQuery<{ nonTeachingStaff?: Rec | null }>(GET_NON_TEACHING_STAFF_DETAIL, {
    variables: { id },
    skip: !isRecordId(id) || !online,
    fetchPolicy: 'cache-and-network',
    errorPolicy: 'all',
  });
  const record = server.data?.nonTeachingStaff ?? local.items[0] ?? null;
  const reloadLocal = local.reload;
  const { save: sectionSave, isOnline } = useStaffSectionSave({
    store: 'non_teaching_staff',
    id,
    mutation: UPDATE_NON_TEACHING_STAFF_PROFILE,
    reloadLocal,
    refetch: useCallback(() => (isRecordId(id) && online ? server.refetch() : undefined), [id, online, server]),
  });
  const save: Save = (fields, label) => {
    // The server keeps supervisor and team consistent on both sides; a local copy could not.
    if (!isOnline && needsConnectionToSave(fields)) {
      show('error', SUPERVISION_OFFLINE);
      return Promise.resolve(false);
    }
    return sectionSave(fields, label, 'Could not save changes.');
  };

  if (!id) return <Info text="No staff member was specified." />;
  if (!record) {
    if (local.loading || (isOnline && server.loading)) return <Spinner message="Loading staff record…" />;
    return (
      <KitPage title="This staff member could not be found.">
        <KitButton kind="ghost" onClick={() => navigate(-1)}>
          Go back
        </KitButton>
      </KitPage>
    );
  }

  return (
    <>
      <KitButton kind="ghost" onClick={() => navigate(-1)}>
        Back
      </KitButton>
      <KitPage title={`Editing ${formatPersonName(record)}`} hint={String(record.email ?? '')}>
        <ProfileSection record={record} teacher={false} onSave={(fields) => save(fields, 'Profile updated')} />
        <SupervisionSection record={record} candidates={candidates} isOnline={isOnline} onSave={save} />
        <StaffPermissionsEditor
          permissions={record.permissions}
          onSave={(permissions) => save({ permissions }, 'Permissions updated')}
        />
        <EquipmentSection record={record} onSave={save} />
        <LicenseSection record={record} onSave={save} />
      </KitPage>
    </>
  );
}
