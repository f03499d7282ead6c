import { SPORTS_AWARD_DESCRIPTION_MAX, SPORTS_AWARD_NAME_MAX } from '@qen/contract';
import { useState } from 'react';
import { KitBadge, KitButton, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import {
  CREATE_SPORTS_VOTE_CATEGORY,
  DELETE_SPORTS_VOTE_CATEGORY,
  UPDATE_SPORTS_VOTE_CATEGORY,
} from '../api/voteCategories';
import type { SportsMeet, SportsVoteCategory } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { audienceLine, tallyShare, VOTE_AUDIENCES, VOTE_AUDIENCES_SHORT, votesText } from '../utils/scoreboard';
import { AskFirst } from './AskFirst';
import { HouseChip } from './HouseChip';
import { SportsCard } from './SportsCard';
import { SportsMeetPage } from './SportsMeetPage';
import styles from './Sports.module.css';

const TEAL = '#0d9488';
const EMPTY_FORM = { name: '', whoCanVote: 'SIGNED_IN', description: '' };

function NewAward({ meetId }: { meetId: string }) {
  const { run, busy } = useSportsMeet();
  const [form, setForm] = useState(EMPTY_FORM);
  const name = form.name.trim();
  const add = async () => {
    const ok = await run(
      CREATE_SPORTS_VOTE_CATEGORY,
      { meetId, input: { name, description: form.description.trim(), whoCanVote: form.whoCanVote } },
      'Award added.',
    );
    if (ok) setForm(EMPTY_FORM);
  };
  return (
    <SportsCard title="New award">
      <div className={styles.formGrid}>
        <KitField label="Name">
          <KitInput
            required
            maxLength={SPORTS_AWARD_NAME_MAX}
            placeholder="Best Marching House"
            value={form.name}
            onChange={(e) => setForm({ ...form, name: e.target.value })}
          />
        </KitField>
        <KitField label="Who can vote">
          <KitSelect
            options={VOTE_AUDIENCES}
            value={form.whoCanVote}
            onChange={(e) => setForm({ ...form, whoCanVote: e.target.value })}
          />
        </KitField>
      </div>
      <KitField label="Description (optional)">
        <KitTextArea
          maxLength={SPORTS_AWARD_DESCRIPTION_MAX}
          value={form.description}
          onChange={(e) => setForm({ ...form, description: e.target.value })}
        />
      </KitField>
      <p className={styles.muted}>
        Signed-in voters get one vote each. Website visitors are limited to one vote per device, which a determined
        person can get around, so treat an open vote as a show of support, not a strict count.
      </p>
      <KitButton disabled={busy || !name || name.length > SPORTS_AWARD_NAME_MAX} onClick={() => void add()}>
        Add award
      </KitButton>
    </SportsCard>
  );
}

function AwardCard({ award, canSetup }: { award: SportsVoteCategory; canSetup: boolean }) {
  const { run, busy } = useSportsMeet();
  return (
    <section className={styles.card} aria-label={award.name}>
      <div className={styles.line}>
        <h2 className={styles.cardTitle}>{award.name}</h2>
        {award.isOpen ? <KitBadge tone="teal">Open</KitBadge> : <KitBadge>Closed</KitBadge>}
      </div>
      {award.description && <p>{award.description}</p>}
      <p className={styles.muted}>
        {votesText(award.totalVotes)} · {audienceLine(award.whoCanVote)}
      </p>
      <ul className={styles.plainList}>
        {award.tallies.map((tally) => {
          const share = tallyShare(tally.count, award.totalVotes);
          return (
            <li key={tally.house.id} className={styles.tally} aria-label={`${tally.house.name} votes`}>
              <span className={styles.line}>
                <HouseChip house={tally.house} />
                <span>
                  {tally.count} ({share}%)
                </span>
              </span>
              <span className={styles.bar}>
                <span style={{ width: `${share}%`, background: tally.house.color || TEAL }} />
              </span>
            </li>
          );
        })}
      </ul>
      {canSetup && (
        <div className={styles.line}>
          <KitButton
            kind="ghost"
            disabled={busy}
            onClick={() =>
              void run(
                UPDATE_SPORTS_VOTE_CATEGORY,
                { id: award.id, input: { isOpen: !award.isOpen } },
                award.isOpen ? 'Voting closed.' : 'Voting reopened.',
              )
            }
          >
            {award.isOpen ? 'Close voting' : 'Reopen voting'}
          </KitButton>
          <KitSelect
            aria-label="Who can vote"
            options={VOTE_AUDIENCES_SHORT}
            value={award.whoCanVote}
            disabled={busy}
            onChange={(e) =>
              void run(UPDATE_SPORTS_VOTE_CATEGORY, { id: award.id, input: { whoCanVote: e.target.value } }, 'Saved.')
            }
          />
          <AskFirst
            label="Delete"
            header="Delete this award?"
            text={`"${award.name}" and every vote cast for it will be removed.`}
            disabled={busy}
            onOk={() => run(DELETE_SPORTS_VOTE_CATEGORY, { id: award.id }, 'Award deleted.')}
          />
        </div>
      )}
    </section>
  );
}

function Awards({ meet }: { meet: SportsMeet }) {
  const { access } = useSportsMeet();
  const awards = meet.voteCategories;
  return (
    <>
      {!meet.isPublished && awards.length > 0 && (
        <p className={styles.notice}>Voting opens to parents, students and staff once the meet is published.</p>
      )}
      {access.canSetup && <NewAward meetId={meet.id} />}
      {awards.length === 0 ? (
        <p className={styles.muted}>
          No awards yet.{access.canSetup ? '' : ' Your admin can add awards for people to vote on.'}
        </p>
      ) : (
        awards.map((award) => <AwardCard key={award.id} award={award} canSetup={access.canSetup} />)
      )}
    </>
  );
}

/** Titles such as the best marching house that the community votes a house for. */
export function SportsMeetAwards() {
  return <SportsMeetPage title="House awards">{(meet) => <Awards meet={meet} />}</SportsMeetPage>;
}
