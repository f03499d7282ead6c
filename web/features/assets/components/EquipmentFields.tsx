import { KitField, KitInput, KitTextArea } from '@/core/ui/compact/kit';
import type { EquipmentForm } from '../utils/equipmentRules';

/**
 * An equipment item's details, as typed on its new page and in its edit card. A new item marks its
 * name as required, suggests types and starts from one; an existing one may run out (zero), and says
 * why a quantity is refused under the field.
 */
export function EquipmentFields({
  form,
  set,
  isNew,
  quantityHint,
}: {
  form: EquipmentForm;
  set: (field: keyof EquipmentForm) => (value: string | boolean) => void;
  isNew: boolean;
  quantityHint?: string;
}) {
  return (
    <>
      <KitField label={isNew ? 'Name *' : 'Name'}>
        <KitInput value={form.name} onChange={(e) => set('name')(e.target.value)} />
      </KitField>
      <KitField label="Type">
        <KitInput
          placeholder={isNew ? 'e.g. Electronics, Sports' : undefined}
          value={form.type}
          onChange={(e) => set('type')(e.target.value)}
        />
      </KitField>
      <KitField label="Quantity" hint={quantityHint}>
        <KitInput
          type="number"
          min={isNew ? 1 : 0}
          value={form.quantity}
          onChange={(e) => set('quantity')(e.target.value)}
        />
      </KitField>
      <label>
        <input type="checkbox" checked={form.isGrouped} onChange={(e) => set('isGrouped')(e.target.checked)} /> Grouped
        (managed as a set rather than individually)
      </label>
      <KitField label="Description">
        <KitTextArea value={form.description} onChange={(e) => set('description')(e.target.value)} />
      </KitField>
    </>
  );
}
