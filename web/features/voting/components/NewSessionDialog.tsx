import { useState } from 'react';
import { BallotEditor, useBallot, useCurrentPeriod, usePeopleSearch, useVoteWindow } from '@/features/awards';
import { SessionTermFilter } from '@/features/structure';
import { DECIDERS, VOTER_ROLES } from '../utils/voting';
import styles from './Voting.module.css';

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

const roleLabel = (role: string) => VOTER_ROLES.find(([key]) => key === role)?.[1] ?? role;

/** "New Vote Session": a title, who votes, how it is decided, an award it may decide, its window and ballot. */
export function NewSessionDialog({ schoolId, awards, onClose, onCreate, busy }: NewSessionDialogProps) {
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [role, setRole] = useState('STUDENT');
  const [decidedBy, setDecidedBy] = useState('VOTES');
  const [awardId, setAwardId] = useState('');
  const voteWindow = useVoteWindow();
  const { ballot, setBallot, inBallot, toggle } = useBallot();
  const [search, setSearch] = useState('');
  const found = usePeopleSearch(role, schoolId, search, true, 'VotingManager');
  const { options, period, setPeriod } = useCurrentPeriod();

  const chooseRole = (next: string) => {
    setRole(next);
    setBallot([]);
    setAwardId('');
  };
  const linkable = awards.filter((award) => award.applicableTo.includes(role));
  const ready = !!title.trim() && voteWindow.opened && ballot.length >= 2;

  const create = () =>
    onCreate({
      title: title.trim(),
      description: description.trim() || null,
      role,
      decidedBy,
      awardId: awardId || null,
      sessionId: period.sessionId || null,
      termId: period.termId || null,
      ...voteWindow.times(),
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
      {voteWindow.fields}
      <BallotEditor
        ballot={ballot}
        found={found}
        search={search}
        onSearch={setSearch}
        onToggle={toggle}
        inBallot={inBallot}
        note=", minimum 2"
        emptyText="Search below to add nominees."
        searchLabel="Search nominees"
        placeholder={`Search ${roleLabel(role).toLowerCase()}…`}
      />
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
