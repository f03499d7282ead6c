import { Icon } from '@mdi/react';
import { mdiAccountCancelOutline, mdiClose, mdiDeleteOutline } from '@mdi/js';
import { useState } from 'react';
import { Avatar } from '@/core/ui/lists/Avatar';
import {
  barWidth,
  conclusionHint,
  countOf,
  isLinked,
  isSet,
  isTied,
  nomineeName,
  plural,
  totalVotes,
  votePersonId,
  votingStarted,
  whenText,
  winnerIdOf,
  type NamedPerson,
  type NomineeEntry,
  type VoteSession,
} from '../utils/voting';
import { StatusChip } from './StatusChip';
import styles from './Voting.module.css';

export interface SessionDetailProps {
  session: VoteSession;
  people: ReadonlyMap<string, NamedPerson>;
  online: boolean;
  busy: boolean;
  onClose: () => void;
  onDisqualify: (entry: NomineeEntry, reason: string) => void;
  onConclude: (pickedId: string) => void;
  onCancel: () => void;
  onDelete: () => void;
}

/** One session: its ballot with the counts and bars, disqualifying, and the conclusion box. */
export function SessionDetail(props: SessionDetailProps) {
  const { session, people, online, busy } = props;
  const [picked, setPicked] = useState('');
  const [disqualifying, setDisqualifying] = useState<NomineeEntry | null>(null);
  const pending = session.status === 'PENDING';
  const started = votingStarted(session);
  const highest = Math.max(1, ...session.nominees.map(countOf));
  const winnerId = winnerIdOf(session);
  const hint = conclusionHint(session, picked, online);
  const standing = session.nominees.filter((n) => !isSet(n.isDisqualified));
  const needsPick = isTied(session) || session.decidedBy !== 'VOTES';
  const name = (entry: NomineeEntry) => nomineeName(entry.nominee, people);

  return (
    <section className={styles.panel} role="dialog" aria-label={session.title}>
      <div className={styles.head}>
        <h2 className={styles.heading}>{session.title}</h2>
        <button type="button" className={styles.iconButton} aria-label="Close" title="Close" onClick={props.onClose}>
          <Icon path={mdiClose} size={0.6} aria-hidden="true" />
        </button>
      </div>
      <p className={styles.muted}>
        <StatusChip status={session.status} /> · {plural(totalVotes(session.nominees), 'vote')} ·{' '}
        {whenText(session.duration?.start)} → {whenText(session.duration?.end)}
        {isLinked(session) && ' · linked to an award'}
      </p>
      {session.description && <p>{session.description}</p>}
      <ul className={styles.nominees} aria-label="Nominees">
        {session.nominees.map((entry, index) => {
          const person = people.get(votePersonId(entry.nominee) ?? '');
          const disqualified = isSet(entry.isDisqualified);
          const wins = winnerId !== null && votePersonId(entry.nominee) === winnerId;
          return (
            <li
              key={entry.id ?? votePersonId(entry.nominee) ?? index}
              className={styles.nominee}
              data-testid="nominee-row"
            >
              <Avatar firstName={person?.firstName} lastName={person?.lastName} image={person?.image} size={28} />
              <span>
                <strong>{name(entry)}</strong> {wins && <span className={styles.badge}>Winner</span>}
                {disqualified && (
                  <span className={styles.badge} title={entry.disqualifiedReason ?? ''}>
                    Disqualified
                  </span>
                )}
              </span>
              <span className={styles.row}>
                <span data-testid="vote-count">{countOf(entry)}</span>
                {pending && !disqualified && (
                  <button
                    type="button"
                    className={styles.iconButton}
                    title={
                      !online && started ? 'Go online to disqualify after voting has started' : 'Disqualify nominee'
                    }
                    aria-label={`Disqualify ${name(entry)}`}
                    disabled={busy || (!online && started)}
                    onClick={() => setDisqualifying(entry)}
                  >
                    <Icon path={mdiAccountCancelOutline} size={0.6} aria-hidden="true" />
                  </button>
                )}
              </span>
              <div className={styles.bar}>
                <div
                  className={styles.barFill}
                  data-testid="vote-bar"
                  style={{ width: `${barWidth(countOf(entry), highest)}%` }}
                />
              </div>
            </li>
          );
        })}
      </ul>
      {disqualifying && (
        <DisqualifyBox
          name={name(disqualifying)}
          busy={busy}
          onBack={() => setDisqualifying(null)}
          onDisqualify={(reason) => {
            props.onDisqualify(disqualifying, reason);
            setDisqualifying(null);
          }}
        />
      )}
      {pending && (
        <div className={styles.panel} aria-label="Conclusion">
          {session.decidedBy === 'VOTES' && isTied(session) && (
            <p className={styles.warning}>The top candidates are tied — an explicit winner is required.</p>
          )}
          {needsPick && (
            <label className={styles.field}>
              Winner
              <select className={styles.input} value={picked} onChange={(event) => setPicked(event.target.value)}>
                <option value="">— select —</option>
                {standing.map((entry) => (
                  <option key={entry.id ?? votePersonId(entry.nominee)} value={votePersonId(entry.nominee) ?? ''}>
                    {name(entry)} ({countOf(entry)} votes)
                  </option>
                ))}
              </select>
            </label>
          )}
          {hint && <p className={styles.muted}>{hint}</p>}
        </div>
      )}
      {!pending && <p className={styles.muted}>{hint}</p>}
      <div className={styles.row}>
        <button
          type="button"
          className={styles.iconButton}
          title="Delete session"
          aria-label="Delete session"
          disabled={busy}
          onClick={props.onDelete}
        >
          <Icon path={mdiDeleteOutline} size={0.6} aria-hidden="true" />
        </button>
        {pending && (
          <>
            <button type="button" className={styles.secondary} disabled={busy} onClick={props.onCancel}>
              Cancel Session
            </button>
            <button
              type="button"
              className={styles.button}
              disabled={busy || !!hint}
              onClick={() => props.onConclude(picked)}
            >
              {busy ? 'Working…' : 'Conclude & Declare Winner'}
            </button>
          </>
        )}
      </div>
    </section>
  );
}

function DisqualifyBox({
  name,
  busy,
  onBack,
  onDisqualify,
}: {
  name: string;
  busy: boolean;
  onBack: () => void;
  onDisqualify: (reason: string) => void;
}) {
  const [reason, setReason] = useState('');
  return (
    <div className={styles.panel} role="group" aria-label={`Disqualify ${name}`}>
      <label className={styles.field}>
        Disqualify {name} — reason *
        <input
          className={styles.input}
          placeholder="Required — shown in the session record"
          value={reason}
          onChange={(event) => setReason(event.target.value)}
        />
      </label>
      <div className={styles.row}>
        <button type="button" className={styles.secondary} onClick={onBack}>
          Back
        </button>
        <button
          type="button"
          className={styles.button}
          disabled={busy || !reason.trim()}
          onClick={() => onDisqualify(reason.trim())}
        >
          Disqualify
        </button>
      </div>
    </div>
  );
}
