import { useQuery } from '@apollo/client';
import { useMemo } from 'react';
import { houseKey } from '@qen/contract';
import { STUDENT_FORM_HOUSES } from '../api/schoolHouses';

export interface SchoolHouseNames {
  /** The houses' names in name order, once read; null while they are not known. */
  names: string[] | null;
  /** The name offered for each house's id: records saved before the form kept names hold the id. */
  nameById: ReadonlyMap<string, string>;
  loading: boolean;
}

/**
 * The names of the school's houses, asked of the server while it can be reached. A list read
 * earlier stays when the connection goes; one never read (offline, refused) is null.
 */
export function useSchoolHouseNames(schoolId: string, isOnline: boolean): SchoolHouseNames {
  const query = useQuery(STUDENT_FORM_HOUSES, {
    variables: { schoolId },
    skip: !schoolId || !isOnline,
    fetchPolicy: 'cache-and-network',
  });
  const houses = (query.data ?? query.previousData)?.schoolHouses;
  const { names, nameById } = useMemo(() => {
    const nameById = new Map<string, string>();
    if (!houses) return { names: null, nameById };
    // One name per house, whatever its case: the House Cup counts members that way.
    const byKey = new Map<string, string>();
    for (const house of houses) {
      const key = houseKey(house.name);
      if (!key) continue;
      if (!byKey.has(key)) byKey.set(key, house.name.trim());
      nameById.set(house.id, byKey.get(key)!);
    }
    return { names: [...byKey.values()].sort((a, b) => a.localeCompare(b)), nameById };
  }, [houses]);
  return { names, nameById, loading: query.loading && !houses };
}
