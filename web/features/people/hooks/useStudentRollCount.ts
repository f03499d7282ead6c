import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { WhereClause } from '@/core/data/recordReads';
import { studentRollCountSql } from '../utils/studentListSql';

export interface StudentRollCount {
  listed: number;
  onRoll: number;
}

/**
 * How many students `where` keeps and how many of them are on the roll, counted in SQL, so the
 * list's chip counts every student it could show and not only the pages read so far. Counted again
 * when the condition changes and whenever `readAgain` does (a new read of the list after a sync);
 * null until the first count is in, and after a count that failed.
 */
export function useStudentRollCount(where: WhereClause, enabled: boolean, readAgain: unknown): StudentRollCount | null {
  const [count, setCount] = useState<{ key: string; value: StudentRollCount | null } | null>(null);
  const key = JSON.stringify(where);
  useEffect(() => {
    if (!enabled) return undefined;
    let current = true;
    const condition = JSON.parse(key) as WhereClause;
    DB.readOnly
      .select<{ listed: number; on_roll: number }>(studentRollCountSql(condition), condition.params ?? [])
      .then(
        ([row]) => ({ listed: Number(row?.listed ?? 0), onRoll: Number(row?.on_roll ?? 0) }),
        (error: unknown) => {
          console.error('[Students] the roll count failed:', error);
          return null;
        },
      )
      .then((value) => current && setCount({ key, value }));
    return () => {
      current = false;
    };
  }, [key, enabled, readAgain]);
  return count?.key === key ? count.value : null;
}
