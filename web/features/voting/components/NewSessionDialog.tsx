import { useState } from 'react';
import { BallotEditor, ChoiceField, OpenVoteButton, useVoteDraft } from '@/features/awards';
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
  const draft = useVoteDraft(role, schoolId, true, 'VotingManager');
  const { ballot, setBallot, inBallot, toggle, search, setSearch, found } = draft;

  const chooseRole = (next: string) => {
    setRole(next);
    setBallot([]);
    setAwardId('');
  };
  const linkable = awards.filter((award) => award.applicableTo.includes(role));
  const ready = !!title.trim() && draft.ready;

  const create = () =>
    onCreate({
      title: title.trim(),
      description: description.trim() || null,
      role,
      decidedBy,
      awardId: awardId || null,
      ...draft.vote(),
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
        <ChoiceField label="Voters / nominees" value={role} choices={VOTER_ROLES} onChange={chooseRole} />
        <ChoiceField label="Decided by" value={decidedBy} choices={DECIDERS} onChange={setDecidedBy} />
        <ChoiceField
          label="Linked award"
          value={awardId}
          choices={linkable.map((award) => [award.id, award.title] as const)}
          onChange={setAwardId}
          first={<option value="">None</option>}
        />
        {draft.period.filter}
      </div>
      {draft.voteWindow.fields}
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
        <OpenVoteButton busy={busy} ready={ready} onOpen={create} />
      </div>
    </section>
  );
}
