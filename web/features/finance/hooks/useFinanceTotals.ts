import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { NO_TOTALS, financeTotals, type FinanceTotals } from '../utils/financeTotals';

/**
 * The three cards of the Finance screen over every record of the school, summed again whenever a
 * list was read again (after a write or a sync that brought its table). A failed read (a locked
 * database) leaves the last figures.
 */
export function useFinanceTotals(schoolId: string, ...lists: readonly unknown[]): FinanceTotals {
  const [totals, setTotals] = useState<FinanceTotals>(NO_TOTALS);
  useEffect(() => {
    if (!schoolId) return;
    let current = true;
    financeTotals((query, values) => DB.readOnly.select(query, values), schoolId)
      .then((next) => current && setTotals(next))
      .catch(() => undefined);
    return () => {
      current = false;
    };
    // The lists' identities change exactly when they were read again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [schoolId, ...lists]);
  return totals;
}
