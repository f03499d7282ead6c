import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { GET_PARENT_STUDENT_LINKS } from '@/features/people';
import { GET_GAMIFICATION_SETTINGS, GET_SCHOOL_HOUSES } from '../api/discipline';
import { linkedParents, studentHouse, type House, type LinkedParent } from '../utils/studentContacts';

export interface StudentContacts {
  parents: LinkedParent[];
  house: House | null;
  automaticHousePoints: boolean;
}

/**
 * The student's parents with a verified link and, when `schoolId` is given and the student has a
 * house, that house and whether the school takes house points off by itself. Each part the server
 * cannot give stays empty, without a message: it only hides the options that need it.
 */
export function useStudentContacts(student: { id: string; house?: string | null }, schoolId?: string) {
  const client = useApolloClient();
  const [contacts, setContacts] = useState<StudentContacts>({ parents: [], house: null, automaticHousePoints: false });
  const { id, house } = student;

  useEffect(() => {
    let current = true;
    // In this school's records a verified link is an active one.
    client
      .query({ query: GET_PARENT_STUDENT_LINKS, variables: { status: 'ACTIVE' }, fetchPolicy: 'network-only' })
      .then(({ data }) => {
        if (current) setContacts((c) => ({ ...c, parents: linkedParents(data?.parentStudentLinks, id) }));
      })
      .catch(() => undefined);
    if (schoolId && house) {
      client
        .query({ query: GET_SCHOOL_HOUSES, variables: { schoolId }, fetchPolicy: 'network-only' })
        .then(({ data }) => {
          if (current) setContacts((c) => ({ ...c, house: studentHouse(data?.schoolHouses, house) }));
        })
        .catch(() => undefined);
      client
        .query({ query: GET_GAMIFICATION_SETTINGS, variables: { schoolId }, fetchPolicy: 'network-only' })
        .then(({ data }) => {
          const on = data?.gamificationSettings?.disciplinaryHousePointsEnabled === true;
          if (current) setContacts((c) => ({ ...c, automaticHousePoints: on }));
        })
        .catch(() => undefined);
    }
    return () => {
      current = false;
    };
  }, [client, id, house, schoolId]);
  return contacts;
}
