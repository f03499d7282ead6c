/**
 * The compact kit's person search: type part of a name or student ID and pick a student or staff
 * member from the server's matches, one search per pause in typing; a failed search says so.
 */
import { gql, useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { EmptyState } from '@/core/ui/kit/ScreenStates';
import { KitInput } from './kitFields';
import styles from './kit.module.css';

export const SCHOOL_PEOPLE = gql`
  query SchoolPeople($search: String!, $kind: String) {
    schoolPeople(search: $search, kind: $kind) {
      id
      kind
      name
      detail
    }
  }
`;

export interface PickedPerson {
  id: string;
  kind: string;
  name: string;
  detail?: string | null;
}

export const PERSON_SEARCH_DELAY_MS = 300;

/** Search-as-you-type for a student or staff member; one server search per pause in typing. */
export function PersonPicker({
  kind,
  value,
  onChange,
  placeholder,
}: {
  kind?: string;
  value?: PickedPerson | null;
  onChange: (person: PickedPerson | undefined) => void;
  placeholder?: string;
}) {
  const client = useApolloClient();
  const [text, setText] = useState('');
  const [people, setPeople] = useState<PickedPerson[]>([]);
  const [searching, setSearching] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const term = text.trim();

  useEffect(() => {
    if (term.length < 2) {
      setPeople([]);
      setSearching(false);
      return;
    }
    let current = true;
    const timer = setTimeout(async () => {
      setSearching(true);
      setFailure(null);
      try {
        const answer = await client.query<{ schoolPeople: PickedPerson[] | null }>({
          query: SCHOOL_PEOPLE,
          variables: { search: term, kind },
          fetchPolicy: 'network-only',
        });
        if (current) setPeople(answer.data?.schoolPeople ?? []);
      } catch (error) {
        // A failed search is not "no one found": say so.
        if (current) {
          setPeople([]);
          setFailure(errorText(error));
        }
      } finally {
        if (current) setSearching(false);
      }
    }, PERSON_SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [term, kind, client]);

  if (value) {
    return (
      <div className={styles.picked}>
        <strong>{value.name}</strong>
        {value.detail && <span className={styles.hint}> {value.detail}</span>}{' '}
        <button type="button" className={styles.link} onClick={() => onChange(undefined)}>
          Change
        </button>
      </div>
    );
  }
  return (
    <div>
      <KitInput
        value={text}
        placeholder={placeholder || 'Type a name or student ID'}
        onChange={(event) => setText(event.target.value)}
      />
      {term.length >= 2 && (
        <div className={styles.results}>
          {people.length > 0 ? (
            people.map((person) => (
              <button key={person.id} type="button" className={styles.result} onClick={() => onChange(person)}>
                <strong>{person.name}</strong> {person.kind === 'STAFF' ? 'Staff' : 'Student'}
                {person.detail ? ` · ${person.detail}` : ''}
              </button>
            ))
          ) : searching ? (
            <p className={styles.hint}>Searching…</p>
          ) : failure ? (
            <p className={styles.error}>{failure}</p>
          ) : (
            <EmptyState>No one found.</EmptyState>
          )}
        </div>
      )}
    </div>
  );
}
