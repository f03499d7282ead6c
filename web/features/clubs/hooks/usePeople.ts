import { useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { NamedPerson } from '../types';
import { personName } from '../utils/clubs';

/** The school's people of one store (`teachers` or `students`), read once per school, by name and by id. */
export function usePeople(store: 'teachers' | 'students', schoolId: string, prefix: string) {
  const [people, setPeople] = useState<NamedPerson[]>([]);
  useEffect(() => {
    if (!schoolId) return;
    let current = true;
    DB.records
      .getAll(store)
      .then((rows) => {
        if (!current) return;
        const list = rows
          .filter((row) => !row.schoolId || row.schoolId === schoolId)
          .map((row) => ({
            id: String(row.id),
            firstName: (row.firstName as string | null) ?? null,
            lastName: (row.lastName as string | null) ?? null,
            email: (row.email as string | null) ?? null,
          }));
        setPeople(list.sort((a, b) => personName(a).localeCompare(personName(b))));
      })
      .catch((error: unknown) => console.error(`${prefix} ${store} not read:`, error));
    return () => {
      current = false;
    };
  }, [store, schoolId, prefix]);
  const byId = useMemo(() => new Map(people.map((person) => [person.id, person])), [people]);
  return { people, byId };
}
