import { useApolloClient } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { STUDENT_SEARCH_MIN } from '@qen/contract';
import { describeServerError } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { ADD_SPORTS_ATHLETE, SEARCH_SPORTS_STUDENTS, type SportsStudentOption } from '../api/meetParts';
import type { SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { ATHLETE_GENDERS } from '../utils/sportsFormat';
import { HouseChip } from './HouseChip';
import { SportsCard } from './SportsCard';
import { SOMETHING_WENT_WRONG } from './SportsMeetProvider';
import styles from './Sports.module.css';

/** How long after the last key the search is sent. */
export const STUDENT_SEARCH_DELAY_MS = 300;
export const CHOOSE_HOUSE = 'Choose the house this student competes for.';
export const CHOOSE_GENDER = "Choose this student's gender.";
const GENDER_OPTIONS = Object.entries(ATHLETE_GENDERS) as Array<[string, string]>;

/** One student found: their class, and what the meet still needs to know before "Add". */
function StudentOption({ option, meet }: { option: SportsStudentOption; meet: SportsMeet }) {
  const { busy, run, notify } = useSportsMeet();
  const [gender, setGender] = useState('');
  const [houseId, setHouseId] = useState('');
  const added = option.alreadyAdded || meet.athletes.some((a) => a.studentId === option.id);
  const ownHouse = option.house && meet.houses.some((h) => h.id === option.house!.id) ? option.house : null;
  const name = `${option.firstName} ${option.lastName}`;
  const add = () => {
    const house = ownHouse?.id ?? houseId;
    const sex = option.gender || gender;
    if (!house) return notify('error', CHOOSE_HOUSE);
    if (!sex) return notify('error', CHOOSE_GENDER);
    void run(
      ADD_SPORTS_ATHLETE,
      { meetId: meet.id, input: { studentId: option.id, houseId: house, gender: sex } },
      `${name} added.`,
    );
  };
  return (
    <li className={styles.option} aria-label={name}>
      <span>
        <b>{name}</b>{' '}
        <span className={styles.muted}>{[option.classLabel, option.studentId].filter(Boolean).join(' · ')}</span>
      </span>
      {!added && !option.gender && (
        <KitSelect
          aria-label={`Gender of ${name}`}
          value={gender}
          placeholder="Gender…"
          options={GENDER_OPTIONS}
          onChange={(e) => setGender(e.target.value)}
        />
      )}
      {ownHouse ? (
        <HouseChip house={ownHouse} />
      ) : (
        !added && (
          <KitSelect
            aria-label={`House of ${name}`}
            value={houseId}
            placeholder="House…"
            options={meet.houses.map((h) => [h.id, h.name] as const)}
            onChange={(e) => setHouseId(e.target.value)}
          />
        )
      )}
      <KitButton disabled={busy || added} onClick={add} aria-label={added ? `${name} added` : `Add ${name}`}>
        {added ? 'Added' : 'Add'}
      </KitButton>
    </li>
  );
}

/** "Add a student": the school's students found by name or student ID, added with their house. */
export function SportsStudentSearch({ meet }: { meet: SportsMeet }) {
  const client = useApolloClient();
  const { notify } = useSportsMeet();
  const [text, setText] = useState('');
  const [options, setOptions] = useState<SportsStudentOption[] | null>(null);
  const [searching, setSearching] = useState(false);
  // Each search takes a number; an answer whose number is no longer the latest is dropped.
  const latest = useRef(0);

  useEffect(() => {
    const search = text.trim();
    const ticket = ++latest.current;
    if (search.length < STUDENT_SEARCH_MIN) {
      setOptions(null);
      setSearching(false);
      return;
    }
    const timer = setTimeout(() => {
      setSearching(true);
      client
        .query({ query: SEARCH_SPORTS_STUDENTS, variables: { meetId: meet.id, search }, fetchPolicy: 'network-only' })
        .then((answer) => {
          if (ticket !== latest.current) return;
          if (answer.errors?.length) throw answer;
          setOptions(answer.data.sportsStudentOptions);
        })
        .catch((error: unknown) => {
          if (ticket === latest.current) notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
        })
        .finally(() => {
          if (ticket === latest.current) setSearching(false);
        });
    }, STUDENT_SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [client, meet.id, notify, text]);

  return (
    <SportsCard title="Add a student">
      <KitField label="Search by name or student ID">
        <KitInput value={text} placeholder="Type at least 2 letters" onChange={(e) => setText(e.target.value)} />
      </KitField>
      {searching && <p className={styles.muted}>Searching…</p>}
      {!searching && options?.length === 0 && <p className={styles.muted}>No students match.</p>}
      {options && options.length > 0 && (
        <ul className={styles.plainList}>
          {options.map((option) => (
            <StudentOption key={option.id} option={option} meet={meet} />
          ))}
        </ul>
      )}
    </SportsCard>
  );
}
