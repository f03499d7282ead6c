import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import { readNomineePeople } from '../utils/people';
import type { NamedPerson, VoteSession } from '../utils/voting';

const NOBODY: ReadonlyMap<string, NamedPerson> = new Map();

/** The names of every nominee of the loaded sessions, read again when the sessions change. */
export function useNomineePeople(sessions: readonly VoteSession[]): ReadonlyMap<string, NamedPerson> {
  const [people, setPeople] = useState<ReadonlyMap<string, NamedPerson>>(NOBODY);
  useEffect(() => {
    if (sessions.length === 0) return;
    let current = true;
    readNomineePeople(DB, sessions)
      .then((found) => current && setPeople(found))
      .catch((error: unknown) => console.error('[VotingManager] nominees not read:', error));
    return () => {
      current = false;
    };
  }, [sessions]);
  return people;
}
