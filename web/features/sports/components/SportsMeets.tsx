import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { SPORTS_MEET_NAME_MAX, SPORTS_MEET_VENUE_MAX } from '@qen/contract';
import { describeServerError } from '@/core/data/errors';
import { KitBadge, KitButton, KitField, KitInput, KitPage } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { CREATE_SPORTS_MEET } from '../api/meetChanges';
import { GET_SPORTS_MEETS } from '../api/sportsMeets';
import type { SportsMeetSummary } from '../api/sportsTypes';
import { datesProblem, leadingStanding } from '../utils/meetSettings';
import { dayToTime, formatSportsDate } from '../utils/sportsFormat';
import { HouseChip } from './HouseChip';
import { SOMETHING_WENT_WRONG } from './SportsMeetProvider';
import { StatusPill } from './StatusPill';
import styles from './Sports.module.css';

export const MEETS_LOAD_FAILED = "Couldn't load your meets. Interhouse Sports needs an internet connection.";
export const MEET_CREATED = 'Meet created. Choose its houses and add events next.';

/** The card of a new meet: its name, days and venue. */
function NewMeetCard({ onCreated }: { onCreated: (id: string) => void }) {
  const client = useApolloClient();
  const notify = useNotify();
  const [form, setForm] = useState({ name: '', startDate: '', endDate: '', venue: '' });
  const [creating, setCreating] = useState(false);
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) =>
    setForm((f) => ({ ...f, [key]: e.target.value }));

  const create = async () => {
    const problem = datesProblem(form.startDate, form.endDate);
    if (problem) return notify('error', problem);
    setCreating(true);
    try {
      const answer = await client.mutate({
        mutation: CREATE_SPORTS_MEET,
        variables: {
          input: {
            name: form.name.trim(),
            startDate: dayToTime(form.startDate),
            endDate: dayToTime(form.endDate),
            venue: form.venue.trim(),
          },
        },
        errorPolicy: 'all',
      });
      const id = answer.data?.createSportsMeet?.id;
      if (answer.errors?.length || !id) throw answer;
      notify('success', MEET_CREATED);
      onCreated(id);
    } catch (error) {
      notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
    } finally {
      setCreating(false);
    }
  };

  return (
    <section className={styles.card} aria-label="New meet">
      <h2 className={styles.cardTitle}>New meet</h2>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void create();
        }}
      >
        <div className={styles.line}>
          <KitField label="Name">
            <KitInput
              required
              value={form.name}
              maxLength={SPORTS_MEET_NAME_MAX}
              placeholder="Inter-House Sports 2026"
              onChange={set('name')}
            />
          </KitField>
          <KitField label="Starts">
            <KitInput type="date" value={form.startDate} onChange={set('startDate')} />
          </KitField>
          <KitField label="Ends (optional)">
            <KitInput type="date" value={form.endDate} min={form.startDate || undefined} onChange={set('endDate')} />
          </KitField>
          <KitField label="Venue (optional)">
            <KitInput
              value={form.venue}
              maxLength={SPORTS_MEET_VENUE_MAX}
              placeholder="School field"
              onChange={set('venue')}
            />
          </KitField>
        </div>
        <KitButton disabled={creating || !form.name.trim()} onClick={() => void create()}>
          {creating ? 'Creating…' : 'Create meet'}
        </KitButton>
      </form>
    </section>
  );
}

/** One meet's card: cover, name, state, days and the house in the lead. */
function MeetCard({ meet, onOpen }: { meet: SportsMeetSummary; onOpen: () => void }) {
  const leader = leadingStanding(meet.standings ?? []);
  return (
    <button type="button" className={styles.meetCard} onClick={onOpen} aria-label={meet.name}>
      {meet.coverImage && <img className={styles.meetCover} src={meet.coverImage} alt="" />}
      <p className={styles.meetName}>{meet.name}</p>
      <div className={styles.line}>
        <StatusPill status={meet.status} />
        {meet.isPublished ? <KitBadge tone="ok">Published</KitBadge> : <KitBadge>Draft</KitBadge>}
        {meet.isPublic && <KitBadge tone="teal">Public</KitBadge>}
      </div>
      <div className={styles.muted}>
        {formatSportsDate(meet.startDate)}
        {meet.venue ? ` · ${meet.venue}` : ''}
      </div>
      <div className={styles.muted}>
        {meet.completedEventCount}/{meet.eventCount} events done
      </div>
      {leader && (
        <div className={styles.line}>
          Leading: <HouseChip house={leader.house} /> ({leader.totalPoints} pts)
        </div>
      )}
    </button>
  );
}

/** The school's meets, and for the admin the form that starts a new one. */
export function SportsMeets() {
  const navigate = useNavigate();
  const query = useQuery(GET_SPORTS_MEETS, { fetchPolicy: 'network-only' });
  const data = query.data ?? query.previousData;
  const canSetup = !!data?.mySportsAccess.canSetup;
  const meets = data?.sportsMeets ?? [];
  const open = (id: string) => navigate(`${id}/overview`);

  let body;
  if (!data && query.loading) body = <p>Loading…</p>;
  else if (!data) {
    body = (
      <p className={styles.notice} role="alert">
        {MEETS_LOAD_FAILED}
      </p>
    );
  } else if (meets.length === 0) {
    body = (
      <p className={styles.muted}>
        No meets yet. {canSetup ? 'Create one above to get started.' : "Your admin hasn't set one up."}
      </p>
    );
  } else {
    body = (
      <div className={styles.meetCards}>
        {meets.map((meet) => (
          <MeetCard key={meet.id} meet={meet} onOpen={() => open(meet.id)} />
        ))}
      </div>
    );
  }

  return (
    <KitPage
      title="Interhouse Sports"
      hint="Run your sports day: houses, events, athletes, live results and house awards."
    >
      {canSetup && <NewMeetCard onCreated={open} />}
      {body}
    </KitPage>
  );
}
