import type { FacilityRecord } from '../utils/facilityRules';
import { useLocalAssetRow } from './useLocalAssetRow';

const FACILITY = { view: 'facilities_with_details', store: 'facilities' };

/**
 * One facility from the local view, with its bookings and maintenance figures; with
 * `fetchWhenMissing`, fetched from the server once when this computer has none.
 */
export const useLocalFacility = (id: string, options: { fetchWhenMissing?: boolean } = {}) =>
  useLocalAssetRow<FacilityRecord>(FACILITY, id, options);
