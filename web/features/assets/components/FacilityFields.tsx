import { KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { titleCase } from '@/core/format/textCase';
import { FACILITY_STATUSES, type FacilityForm } from '../utils/facilityRules';
import styles from './Facilities.module.css';

export const STATUS_OPTIONS = FACILITY_STATUSES.map((status) => [status, titleCase(status)] as const);

/**
 * The facility's profile fields, as the new page and the edit page's details show them; the status
 * select only where the form has one, the rest read-only when `readOnly`.
 */
export function FacilityFields({
  form,
  onChange,
  withStatus = false,
  readOnly = false,
  typeHint = 'e.g. Hall, Lab, Field',
}: {
  form: FacilityForm;
  onChange: (form: FacilityForm) => void;
  withStatus?: boolean;
  readOnly?: boolean;
  typeHint?: string;
}) {
  const set = (field: keyof FacilityForm) => (value: string | boolean) => onChange({ ...form, [field]: value });
  return (
    <div className={styles.grid}>
      <KitField label="Name *">
        <KitInput readOnly={readOnly} value={form.name} onChange={(e) => set('name')(e.target.value)} />
      </KitField>
      <KitField label="Type">
        <KitInput
          readOnly={readOnly}
          placeholder={typeHint}
          value={form.type}
          onChange={(e) => set('type')(e.target.value)}
        />
      </KitField>
      <KitField label="Capacity">
        <KitInput
          readOnly={readOnly}
          type="number"
          min={0}
          value={form.capacity}
          onChange={(e) => set('capacity')(e.target.value)}
        />
      </KitField>
      <KitField label="Location">
        <KitInput readOnly={readOnly} value={form.location} onChange={(e) => set('location')(e.target.value)} />
      </KitField>
      <KitField label="Group">
        <KitInput
          readOnly={readOnly}
          placeholder="e.g. Sports, Science"
          value={form.group}
          onChange={(e) => set('group')(e.target.value)}
        />
      </KitField>
      {withStatus && (
        <KitField label="Status">
          <KitSelect options={STATUS_OPTIONS} value={form.status} onChange={(e) => set('status')(e.target.value)} />
        </KitField>
      )}
      <label>
        <input
          type="checkbox"
          disabled={readOnly}
          checked={form.shared}
          onChange={(e) => set('shared')(e.target.checked)}
        />{' '}
        Shared across multiple classes/departments
      </label>
      <KitField label="Description">
        <KitTextArea
          readOnly={readOnly}
          value={form.description}
          onChange={(e) => set('description')(e.target.value)}
        />
      </KitField>
    </div>
  );
}
