import { availabilityBadge, isPendingSync, type FacilityRecord } from '../utils/facilityRules';
import { AssetCard } from './AssetCard';

/** One facility in the list: name, availability, sync mark, type, category and capacity. */
export function FacilityCard({ facility, onOpen }: { facility: FacilityRecord; onOpen: () => void }) {
  const capacity = Number(facility.capacity);
  return (
    <AssetCard
      name={String(facility.name ?? '')}
      badge={availabilityBadge(facility)}
      pending={isPendingSync(facility)}
      onOpen={onOpen}
    >
      {Boolean(facility.type) && <span>{String(facility.type)}</span>}
      {Boolean(facility.category) && <span>{String(facility.category)}</span>}
      {capacity > 0 && <span>Cap: {capacity}</span>}
    </AssetCard>
  );
}
