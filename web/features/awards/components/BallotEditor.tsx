import { useEffect, useRef, useState, type ReactNode } from 'react';
import { SessionTermFilter, useSessionTermOptions } from '@/features/structure';
import { searchPeople, type Candidate, type PersonMatch } from '../utils/nominees';
import { styles } from './awardsStyles';

const SEARCH_DELAY_MS = 250;

/** Someone who can stand on a ballot or be given an award. */
export type BallotPerson = Pick<Candidate, 'id' | 'model' | 'firstName' | 'lastName' | 'image'> & { detail?: string };

export const personName = (person: BallotPerson) => `${person.firstName} ${person.lastName}`.trim();

function Avatar({ person }: { person: BallotPerson }) {
  if (person.image) return <img className={styles.avatar} src={person.image} alt="" />;
  const initials = person.firstName ? `${person.firstName.charAt(0)}${person.lastName.charAt(0)}`.toUpperCase() : '?';
  return <span className={styles.avatar}>{initials}</span>;
}

/** One person in a list to choose from, pressed while chosen. */
export function PersonRow({
  person,
  rank,
  selected,
  onClick,
}: {
  person: BallotPerson;
  rank?: number;
  selected: boolean;
  onClick: () => void;
}) {
  return (
    <li>
      <button type="button" className={styles.person} aria-pressed={selected} onClick={onClick}>
        {rank != null && <span className={styles.muted}>#{rank}</span>}
        <Avatar person={person} />
        <span>
          <strong>{personName(person)}</strong>
          {person.detail && <span className={styles.muted}> {person.detail}</span>}
        </span>
      </button>
    </li>
  );
}

/**
 * The session and term a vote or an award belongs to: the current session until the person picks another.
 * `filter` is its pair of selects; `choice` the ids as sent, none where "all" is chosen.
 */
export function useCurrentPeriod() {
  const options = useSessionTermOptions();
  const [period, setPeriod] = useState({ sessionId: '', termId: '' });
  const periodSet = useRef(false);
  useEffect(() => {
    if (periodSet.current || !options.currentSessionId) return;
    periodSet.current = true;
    setPeriod({ sessionId: options.currentSessionId, termId: '' });
  }, [options.currentSessionId]);
  const filter = (
    <SessionTermFilter
      data={options}
      allowAll
      sessionId={period.sessionId}
      termId={period.termId}
      onChange={setPeriod}
      selectClassName={styles.input}
      fieldClassName={styles.field}
    />
  );
  const choice = { sessionId: period.sessionId || null, termId: period.termId || null };
  return { period, filter, choice };
}

/**
 * The people of a role whose names match `search`, asked once typing pauses; null until the first
 * answer. A failed search shows as no match (and is logged under `logTag`).
 */
export function usePeopleSearch(role: string, schoolId: string, search: string, enabled: boolean, logTag: string) {
  const [found, setFound] = useState<PersonMatch[] | null>(null);
  useEffect(() => {
    if (!enabled) return undefined;
    let current = true;
    const timer = setTimeout(() => {
      searchPeople(role, schoolId, search)
        .then((people) => current && setFound(people))
        .catch((error: unknown) => {
          console.error(`[${logTag}] search failed:`, error);
          if (current) setFound([]);
        });
    }, SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [enabled, role, schoolId, search, logTag]);
  return found;
}

/** A ballot being drawn up: who is on it, and a toggle that adds or removes one person. */
export function useBallot() {
  const [ballot, setBallot] = useState<BallotPerson[]>([]);
  const inBallot = (person: BallotPerson) => ballot.some((p) => p.id === person.id);
  const toggle = (person: BallotPerson) =>
    setBallot((current) => (inBallot(person) ? current.filter((p) => p.id !== person.id) : [...current, person]));
  return { ballot, setBallot, inBallot, toggle };
}

/** The times a vote opens and closes, as typed, and as the ISO times a new session is sent with. */
export function useVoteWindow() {
  const [opensAt, setOpensAt] = useState('');
  const [closesAt, setClosesAt] = useState('');
  const fields = (
    <div className={styles.row}>
      <label className={styles.field}>
        Voting opens *
        <input
          className={styles.input}
          type="datetime-local"
          value={opensAt}
          onChange={(event) => setOpensAt(event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Voting closes
        <input
          className={styles.input}
          type="datetime-local"
          value={closesAt}
          onChange={(event) => setClosesAt(event.target.value)}
        />
      </label>
    </div>
  );
  const times = () => ({
    opensAt: new Date(opensAt).toISOString(),
    closesAt: closesAt ? new Date(closesAt).toISOString() : null,
  });
  return { opened: opensAt !== '', fields, times };
}

/**
 * A new vote being drawn up, from an award or from the voting screen: its period, the people of `role`
 * the search finds (searched only while `searching`), the ballot and the voting window. It is `ready` to
 * open once the window has an opening time and two people stand; `vote()` is what the session is sent with.
 */
export function useVoteDraft(role: string, schoolId: string, searching: boolean, logTag: string) {
  const period = useCurrentPeriod();
  const ballot = useBallot();
  const [search, setSearch] = useState('');
  const found = usePeopleSearch(role, schoolId, search, searching, logTag);
  const voteWindow = useVoteWindow();
  const vote = () => ({
    ...period.choice,
    ...voteWindow.times(),
    nominees: ballot.ballot.map(({ id, model }) => ({ id, model })),
  });
  return {
    ...ballot,
    period,
    search,
    setSearch,
    found,
    voteWindow,
    ready: voteWindow.opened && ballot.ballot.length >= 2,
    vote,
  };
}

/** The button that opens a drawn-up vote, "Creating…" while it is sent. */
export function OpenVoteButton({ busy, ready, onOpen }: { busy: boolean; ready: boolean; onOpen: () => void }) {
  return (
    <button type="button" className={styles.button} disabled={busy || !ready} onClick={onOpen}>
      {busy ? 'Creating…' : 'Open Vote Session'}
    </button>
  );
}

/** A labelled select of fixed choices, each a value and its label, with an optional first choice. */
export function ChoiceField({
  label,
  value,
  choices,
  onChange,
  first,
}: {
  label: string;
  value: string;
  choices: ReadonlyArray<readonly [string, string]>;
  onChange: (value: string) => void;
  first?: ReactNode;
}) {
  return (
    <label className={styles.field}>
      {label}
      <select className={styles.input} value={value} onChange={(event) => onChange(event.target.value)}>
        {first}
        {choices.map(([key, text]) => (
          <option key={key} value={key}>
            {text}
          </option>
        ))}
      </select>
    </label>
  );
}

/**
 * The ballot of a new vote: its nominees as chips that can be removed, then a search of the people
 * who may stand, each pressed while on the ballot.
 */
export function BallotEditor({
  ballot,
  found,
  search,
  onSearch,
  onToggle,
  inBallot,
  note = '',
  emptyText,
  searchLabel,
  placeholder,
}: {
  ballot: readonly BallotPerson[];
  found: readonly BallotPerson[] | null;
  search: string;
  onSearch: (text: string) => void;
  onToggle: (person: BallotPerson) => void;
  inBallot: (person: BallotPerson) => boolean;
  /** Said after the count in the heading (", minimum 2"). */
  note?: string;
  emptyText: ReactNode;
  searchLabel: string;
  placeholder: string;
}) {
  return (
    <>
      <strong>
        Ballot ({ballot.length} {ballot.length === 1 ? 'nominee' : 'nominees'}
        {note})
      </strong>
      {ballot.length === 0 ? (
        <p className={styles.muted}>{emptyText}</p>
      ) : (
        <div className={styles.chips} aria-label="Ballot">
          {ballot.map((person) => (
            <span key={person.id} className={styles.chip}>
              {personName(person)}
              <button
                type="button"
                className={styles.iconButton}
                aria-label={`Remove ${personName(person)}`}
                onClick={() => onToggle(person)}
              >
                ×
              </button>
            </span>
          ))}
        </div>
      )}
      <input
        className={styles.input}
        type="search"
        placeholder={placeholder}
        aria-label={searchLabel}
        value={search}
        onChange={(event) => onSearch(event.target.value)}
      />
      {found && found.length === 0 ? (
        <p className={styles.muted}>No matches.</p>
      ) : (
        <ul className={styles.people} aria-label="People found">
          {(found ?? []).map((person) => (
            <PersonRow key={person.id} person={person} selected={inBallot(person)} onClick={() => onToggle(person)} />
          ))}
        </ul>
      )}
    </>
  );
}
