import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { supervisorCandidates, type StaffCandidate } from '../utils/nonTeachingStaff';

/** Everyone on the staff who may supervise, read once from the local store; none when it cannot be read. */
export function useSupervisorCandidates(): StaffCandidate[] {
  const [candidates, setCandidates] = useState<StaffCandidate[]>([]);
  useEffect(() => {
    let live = true;
    DB.getAll('staff')
      .then((all) => live && setCandidates(supervisorCandidates(all as Array<Record<string, unknown>>)))
      .catch(() => live && setCandidates([]));
    return () => {
      live = false;
    };
  }, []);
  return candidates;
}
