import { useQuery } from '@apollo/client';
import { useMemo } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { GET_FEE_TYPES } from '../api/feeOperations';
import { type FeeType, visibleFeeTypeNames } from '../utils/feeTypes';

/**
 * The fee type names fee lines and payments offer, in the school's order: the server's visible
 * list, else the school record's (none asked for while `skip`, as on the desk offline).
 */
export function useFeeTypeNames(skip = false): string[] {
  const school = useAppSelector((s) => s.school.school);
  const answer = useQuery<{ feeTypes: FeeType[] }>(GET_FEE_TYPES, { fetchPolicy: 'cache-first', skip });
  return useMemo(
    () => visibleFeeTypeNames(answer.data?.feeTypes ?? (school.feeTypes as FeeType[] | undefined)),
    [answer.data, school.feeTypes],
  );
}
