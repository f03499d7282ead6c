import { useEffect, useRef, useState } from 'react';
import { Avatar } from '@/core/ui/lists/Avatar';
import { searchPeople, type PersonMatch } from '@/features/awards';
import { SessionTermFilter, useSessionTermOptions } from '@/features/structure';
import { DECIDERS, VOTER_ROLES } from '../utils/voting';
import styles from './Voting.module.css';

const SEARCH_DELAY_MS = 250;

export interface AwardOption {
  id: string;
  title: string;
  applicableTo: string[];
}

export interface NewSessionValues {
  title: string;
  description: string | null;
  role: string;
  decidedBy: string;
  awardId: string | null;
  sessionId: string | null;
  termId: string | null;
  /** ISO times. */
  opensAt: string;
  closesAt: string | null;
  nominees: Array<{ id: string; model: string }>;
}

export interface NewSessionDialogProps {
  schoolId: string;
  awards: readonly AwardOption[];
  onClose: () => void;
  onCreate: (values: NewSessionValues) => void;
  busy: boolean;
}

const nameOf = (person: PersonMatch) => `${person.firstName} ${person.lastName}`.trim();
const roleLabel = (role: string) => VOTER_ROLES.find(([key]) => key === role)?.[1] ?? role;

/** "New Vote Session": a title, who votes, how it is decided, an award it may decide, its window and ballot. */
export function NewSessionDialog({ schoolId, awards, onClose, onCreate, busy }: NewSessionDialogProps) {
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [role, setRole] = useState('STUDENT');
  const [decidedBy, setDecidedBy] = useState('VOTES');
  const [awardId, setAwardId] = useState('');
  const [opensAt, setOpensAt] = useState('');
  const [closesAt, setClosesAt] = useState('');
  const [ballot, setBallot] = useState<PersonMatch[]>([]);
  const [search, setSearch] = useState('');
  const [found, setFound] = useState<PersonMatch[] | null>(null);
  const options = useSessionTermOptions();
  const [period, setPeriod] = useState({ sessionId: '', termId: '' });
  const periodSet = useRef(false);
  useEffect(() => {
    if (periodSet.current || !options.currentSessionId) return;
    periodSet.current = true;
    setPeriod({ sessionId: options.currentSessionId, termId: '' });
  }, [options.currentSessionId]);

  useEffect(() => {
    let current = true;
    const timer = setTimeout(() => {
      searchPeople(role, schoolId, search)
        .then((people) => current && setFound(people))
        .catch((error: unknown) => {
          console.error('[VotingManager] search failed:', error);
          if (current) setFound([]);
        });
    }, SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [role, schoolId, search]);

  const chooseRole = (next: string) => {
    setRole(next);
    setBallot([]);
    setAwardId('');
  };
  const inBallot = (person: PersonMatch) => ballot.some((p) => p.id === person.id);
  const toggle = (person: PersonMatch) =>
    setBallot((current) => (inBallot(person) ? current.filter((p) => p.id !== person.id) : [...current, person]));
  const linkable = awards.filter((award) => award.applicableTo.includes(role));
  const ready = !!title.trim() && !!opensAt && ballot.length >= 2;

  const create = () =>
    onCreate({
      title: title.trim(),
      description: description.trim() || null,
      role,
      decidedBy,
      awardId: awardId || null,
      sessionId: period.sessionId || null,
      termId: period.termId || null,
      opensAt: new Date(opensAt).toISOString(),
      closesAt: closesAt ? new Date(closesAt).toISOString() : null,
      nominees: ballot.map(({ id, model }) => ({ id, model })),
    });

  return (
    <section className={styles.panel} role="dialog" aria-label="New Vote Session">
      <h2 className={styles.heading}>New Vote Session</h2>
      <label className={styles.field}>
        Title *
        <input
          className={styles.input}
          placeholder="e.g. Head Boy Election 2026"
          value={title}
          onChange={(event) => setTitle(event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Description
        <input
          className={styles.input}
          placeholder="What is being decided"
          value={description}
          onChange={(event) => setDescription(event.target.value)}
        />
      </label>
      <div className={styles.row}>
        <label className={styles.field}>
          Voters / nominees
          <select className={styles.input} value={role} onChange={(event) => chooseRole(event.target.value)}>
            {VOTER_ROLES.map(([key, label]) => (
              <option key={key} value={key}>
                {label}
              </option>
            ))}
          </select>
        </label>
        <label className={styles.field}>
          Decided by
          <select className={styles.input} value={decidedBy} onChange={(event) => setDecidedBy(event.target.value)}>
            {DECIDERS.map(([key, label]) => (
              <option key={key} value={key}>
                {label}
              </option>
            ))}
          </select>
        </label>
        <label className={styles.field}>
          Linked award
          <select className={styles.input} value={awardId} onChange={(event) => setAwardId(event.target.value)}>
            <option value="">None</option>
            {linkable.map((award) => (
              <option key={award.id} value={award.id}>
                {award.title}
              </option>
            ))}
          </select>
        </label>
        <SessionTermFilter
          data={options}
          allowAll
          sessionId={period.sessionId}
          termId={period.termId}
          onChange={setPeriod}
          selectClassName={styles.input}
          fieldClassName={styles.field}
        />
      </div>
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
      <strong>
        Ballot ({ballot.length} {ballot.length === 1 ? 'nominee' : 'nominees'}, minimum 2)
      </strong>
      {ballot.length === 0 ? (
        <p className={styles.muted}>Search below to add nominees.</p>
      ) : (
        <div className={styles.row} aria-label="Ballot">
          {ballot.map((person) => (
            <span key={person.id} className={styles.chip}>
              {nameOf(person)}{' '}
              <button
                type="button"
                className={styles.iconButton}
                aria-label={`Remove ${nameOf(person)}`}
                onClick={() => toggle(person)}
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
        placeholder={`Search ${roleLabel(role).toLowerCase()}…`}
        aria-label="Search nominees"
        value={search}
        onChange={(event) => setSearch(event.target.value)}
      />
      {found && found.length === 0 ? (
        <p className={styles.muted}>No matches.</p>
      ) : (
        <ul className={styles.people} aria-label="People found">
          {(found ?? []).map((person) => (
            <li key={person.id}>
              <button
                type="button"
                className={styles.person}
                aria-pressed={inBallot(person)}
                onClick={() => toggle(person)}
              >
                <Avatar firstName={person.firstName} lastName={person.lastName} image={person.image} size={28} />
                {nameOf(person)}
              </button>
            </li>
          ))}
        </ul>
      )}
      <div className={styles.row}>
        <button type="button" className={styles.secondary} onClick={onClose} disabled={busy}>
          Cancel
        </button>
        <button type="button" className={styles.button} disabled={busy || !ready} onClick={create}>
          {busy ? 'Creating…' : 'Open Vote Session'}
        </button>
      </div>
    </section>
  );
}
