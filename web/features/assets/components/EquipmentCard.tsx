import { isPendingSync, quantityBadge, type EquipmentRecord } from '../utils/equipmentRules';
import { AssetCard } from './AssetCard';

/** One equipment item in the list: name, quantity, sync mark, type and whether it is grouped. */
export function EquipmentCard({ item, onOpen }: { item: EquipmentRecord; onOpen: () => void }) {
  const grouped = item.isGrouped === true || Number(item.isGrouped) > 0;
  return (
    <AssetCard name={String(item.name ?? '')} badge={quantityBadge(item)} pending={isPendingSync(item)} onOpen={onOpen}>
      {Boolean(item.type) && <span>{String(item.type)}</span>}
      {grouped && <span>Grouped</span>}
    </AssetCard>
  );
}
