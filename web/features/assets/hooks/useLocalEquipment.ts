import type { EquipmentRecord } from '../utils/equipmentRules';
import { useLocalAssetRow } from './useLocalAssetRow';

const EQUIPMENT = { view: 'equipment_with_units', store: 'equipment' };

/**
 * One equipment item from the local view, with its units and their figures; with
 * `fetchWhenMissing`, fetched from the server once when this computer has none.
 */
export const useLocalEquipment = (id: string, options: { fetchWhenMissing?: boolean } = {}) =>
  useLocalAssetRow<EquipmentRecord>(EQUIPMENT, id, options);
