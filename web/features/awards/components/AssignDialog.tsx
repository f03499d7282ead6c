import { useEffect, useMemo, useRef, useState } from 'react';
import { applicableRolesOf, metricForAward } from '../utils/metrics';
import { pickAwardWinner, recommendNominees, type Candidate } from '../utils/nominees';
import { firstRoleOf, roleLabel, type AwardRecord, type PersonRef } from '../utils/awards';
import { styles } from './awardsStyles';
import {
  BallotEditor,
  ChoiceField,
  OpenVoteButton,
  PersonRow,
  personName as nameOf,
  useVoteDraft,
  type BallotPerson as Person,
} from './BallotEditor';

type Mode = 'recommended' | 'auto' | 'poll' | 'manual';

const MODES: ReadonlyArray<[Mode, string, string]> = [
  ['recommended', 'Recommended nominees', 'Ranked from local records — pick the winner yourself'],
  ['auto', 'Auto-pick winner', 'Top of the ranking is selected for you to confirm'],
  ['poll', 'Voting / poll', 'Open a vote session — winner is decided by ballots'],
  ['manual', 'Manual pick', 'Search and assign directly'],
];

const BALLOT_FROM_RANKING = 5;

export interface AssignChoice {
  awardee: PersonRef;
  sessionId: string | null;
  termId: string | null;
}

export interface PollChoice {
  role: string;
  sessionId: string | null;
  termId: string | null;
  nominees: PersonRef[];
  opensAt: string;
  closesAt: string | null;
}

export interface AssignDialogProps {
  award: AwardRecord;
  school: string;
  onClose: () => void;
  onAssign: (choice: AssignChoice) => void;
  onCreatePoll: (choice: PollChoice) => void;
  busy: boolean;
}

/** Gives an award: from the ranking, the automatic pick, a vote, or a person searched for by name. */
export function AssignDialog({ award, school, onClose, onAssign, onCreatePoll, busy }: AssignDialogProps) {
  const metric = useMemo(() => metricForAward(award), [award]);
  const roles = applicableRolesOf(award);
  const [mode, setMode] = useState<Mode>(metric ? 'recommended' : 'manual');
  const [role, setRole] = useState(firstRoleOf(award));
  const draft = useVoteDraft(role, school, mode === 'manual' || mode === 'poll', 'AssignDialog');
  const { period, choice } = draft.period;
  const { ballot, setBallot, inBallot, toggle: toggleBallot, search, setSearch, found, voteWindow } = draft;

  const [ranking, setRanking] = useState<{ loading: boolean; candidates: Candidate[] }>({
    loading: false,
    candidates: [],
  });
  const [pick, setPick] = useState<{ winner: Candidate | null; tie: boolean; runnerUp: Candidate | null } | null>(null);
  const [selected, setSelected] = useState<Person | null>(null);
  const [failure, setFailure] = useState<string | null>(null);

  // Each change of what is ranked asks again; an answer that arrives after a newer question is dropped.
  const asked = useRef(0);
  const ranks = !!metric && mode !== 'manual';
  useEffect(() => {
    if (!ranks) return;
    const question = (asked.current += 1);
    const scope = { award, schoolId: school, termId: period.termId || null, role, limit: 10 };
    setRanking((current) => ({ ...current, loading: true }));
    setFailure(null);
    if (mode === 'auto') setPick(null);
    Promise.all([recommendNominees(scope), mode === 'auto' ? pickAwardWinner(scope) : Promise.resolve(null)])
      .then(([recommendation, automatic]) => {
        if (question !== asked.current) return;
        setRanking({ loading: false, candidates: recommendation.candidates });
        if (mode === 'poll')
          setBallot((current) =>
            current.length > 0 ? current : recommendation.candidates.slice(0, BALLOT_FROM_RANKING),
          );
        if (automatic) {
          setPick(automatic);
          setSelected(automatic.winner);
        }
      })
      .catch((error: unknown) => {
        if (question !== asked.current) return;
        console.error('[AssignDialog] ranking failed:', error);
        setFailure(error instanceof Error ? error.message : 'Ranking failed');
        setRanking({ loading: false, candidates: [] });
      });
  }, [ranks, mode, role, period.termId, award, school]);

  const chooseMode = (next: Mode) => {
    setMode(next);
    setSelected(null);
  };

  const subtitle = metric
    ? `Ranked by ${metric.label.toLowerCase()} from local records`
    : 'No measurable criteria on this award — manual pick and polls available';
  const searchPlaceholder = `Search ${role ? roleLabel(role).toLowerCase() : 'people'}…`;
  const searchBox = (
    <input
      className={styles.input}
      type="search"
      placeholder={searchPlaceholder}
      aria-label="Search people"
      value={search}
      onChange={(event) => setSearch(event.target.value)}
    />
  );

  return (
    <section className={styles.panel} role="dialog" aria-label={`Assign “${award.title}”`}>
      <h2 className={styles.heading}>Assign “{award.title}”</h2>
      <p className={styles.muted}>{subtitle}</p>
      <div className={styles.modes} role="group" aria-label="How to give the award">
        {MODES.filter(([key]) => metric || (key !== 'recommended' && key !== 'auto')).map(
          ([key, label, description]) => (
            <button
              key={key}
              type="button"
              className={styles.mode}
              aria-pressed={mode === key}
              onClick={() => chooseMode(key)}
            >
              <strong>{label}</strong>
              <span className={styles.muted}>{description}</span>
            </button>
          ),
        )}
      </div>
      <div className={styles.row}>
        {roles.length > 1 && (
          <ChoiceField
            label="Rank among"
            value={role}
            choices={roles.map((r) => [r, roleLabel(r)] as const)}
            onChange={setRole}
          />
        )}
        {draft.period.filter}
      </div>
      {failure && <p className={styles.warning}>{failure}</p>}

      {mode === 'recommended' &&
        (ranking.loading ? (
          <p className={styles.muted}>Ranking…</p>
        ) : ranking.candidates.length === 0 ? (
          <p className={styles.muted}>
            Not enough local records to rank candidates yet. Try a different term, or use manual pick.
          </p>
        ) : (
          <ul className={styles.people} aria-label="Recommended nominees">
            {ranking.candidates.map((candidate, index) => (
              <PersonRow
                key={candidate.id}
                person={candidate}
                rank={index + 1}
                selected={selected?.id === candidate.id}
                onClick={() => setSelected(candidate)}
              />
            ))}
          </ul>
        ))}

      {mode === 'auto' &&
        (ranking.loading || !pick ? (
          <p className={styles.muted}>Ranking…</p>
        ) : pick.tie ? (
          <p className={styles.warning}>
            The top candidates are tied — switch to “Recommended nominees” and choose one yourself, or open a poll.
          </p>
        ) : !pick.winner ? (
          <p className={styles.muted}>Not enough local records to auto-pick a winner.</p>
        ) : (
          <>
            <ul className={styles.people} aria-label="Automatic pick">
              <PersonRow
                person={pick.winner}
                rank={1}
                selected={selected?.id === pick.winner.id}
                onClick={() => setSelected(pick.winner)}
              />
            </ul>
            {pick.runnerUp && (
              <p className={styles.muted}>
                Runner-up: {nameOf(pick.runnerUp)} — {pick.runnerUp.detail}
              </p>
            )}
          </>
        ))}

      {mode === 'poll' && (
        <>
          <BallotEditor
            ballot={ballot}
            found={found}
            search={search}
            onSearch={setSearch}
            onToggle={toggleBallot}
            inBallot={inBallot}
            emptyText={`Search below to add nominees${metric ? ' — the ranked shortlist was pre-filled' : ''}.`}
            searchLabel="Search people"
            placeholder={searchPlaceholder}
          />
          {voteWindow.fields}
        </>
      )}

      {mode === 'manual' && (
        <>
          {searchBox}
          {found && found.length === 0 ? (
            <p className={styles.muted}>No matches.</p>
          ) : (
            <ul className={styles.people} aria-label="People found">
              {(found ?? []).map((person) => (
                <PersonRow
                  key={person.id}
                  person={person}
                  selected={selected?.id === person.id}
                  onClick={() => setSelected(person)}
                />
              ))}
            </ul>
          )}
        </>
      )}

      <div className={styles.row}>
        <button type="button" className={styles.secondary} onClick={onClose} disabled={busy}>
          Cancel
        </button>
        {mode === 'poll' ? (
          <OpenVoteButton busy={busy} ready={draft.ready} onOpen={() => onCreatePoll({ role, ...draft.vote() })} />
        ) : (
          <button
            type="button"
            className={styles.button}
            disabled={busy || !selected}
            onClick={() => selected && onAssign({ awardee: { id: selected.id, model: selected.model }, ...choice })}
          >
            {busy ? 'Assigning…' : selected ? `Assign to ${nameOf(selected)}` : 'Select a nominee'}
          </button>
        )}
      </div>
    </section>
  );
}
