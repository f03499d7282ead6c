import {
  isLinked,
  nomineeName,
  plural,
  totalVotes,
  whenText,
  winnerIdOf,
  isSet,
  votePersonId,
  type NamedPerson,
  type VoteSession,
} from '../utils/voting';
import { StatusChip } from './StatusChip';
import styles from './Voting.module.css';

export interface SessionCardProps {
  session: VoteSession;
  people: ReadonlyMap<string, NamedPerson>;
  onOpen: () => void;
}

/** A session in the list: status, ballot size and votes, its window, and the winner once concluded. */
export function SessionCard({ session, people, onOpen }: SessionCardProps) {
  const winnerId = winnerIdOf(session);
  const winnerEntry = session.nominees.find((n) => votePersonId(n.nominee) === winnerId);
  return (
    <li className={styles.card} data-testid="vote-session-card" onClick={onOpen}>
      <div className={styles.row}>
        <strong>{session.title}</strong>
        {isSet(session.isDirty) && <span className={styles.dirty} title="Pending sync" aria-label="Pending sync" />}
        <StatusChip status={session.status} />
      </div>
      {session.description && <span className={styles.muted}>{session.description}</span>}
      <span className={styles.muted}>
        {plural(session.nominees.length, 'nominee')} · {plural(totalVotes(session.nominees), 'vote')} ·{' '}
        {whenText(session.duration?.start)} → {whenText(session.duration?.end)}
        {isLinked(session) && <span className={styles.badge}> Award-linked</span>}
      </span>
      {winnerId && <span>Winner: {nomineeName(winnerEntry?.nominee ?? winnerId, people)}</span>}
    </li>
  );
}
