import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { PUBLISH_SPORTS_MEET } from '../api/meetChanges';
import type { SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { leadingStanding } from '../utils/meetSettings';
import { formatSportsDate } from '../utils/sportsFormat';
import { HouseStandingsTable } from './HouseStandingsTable';
import { MeetSettingsEditor } from './MeetSettingsEditor';
import { SportsMeetPage } from './SportsMeetPage';
import { StatusPill } from './StatusPill';
import styles from './Sports.module.css';

export const PUBLISHED = 'Published. The meet is now in the Explore feed.';
export const UNPUBLISHED = 'Unpublished. Only staff can see the meet now.';

function Figure({ label, value }: { label: string; value: string | number }) {
  return (
    <div className={styles.figure}>
      <span className={styles.muted}>{label}</span>
      <span className={styles.figureValue}>{value}</span>
    </div>
  );
}

function MeetState({ meet }: { meet: SportsMeet }) {
  const leader = leadingStanding(meet.standings);
  return (
    <>
      <div className={styles.line}>
        <StatusPill status={meet.status} />
        {meet.isPublished ? (
          <KitBadge tone="ok">Published</KitBadge>
        ) : (
          <KitBadge>Draft: only staff can see it</KitBadge>
        )}
        {meet.isPublic && <KitBadge tone="teal">Public</KitBadge>}
        <span className={styles.muted}>
          {formatSportsDate(meet.startDate)}
          {meet.venue ? ` · ${meet.venue}` : ''}
        </span>
      </div>
      <div className={styles.figures}>
        <Figure label="Events" value={meet.eventCount} />
        <Figure label="Completed" value={meet.completedEventCount} />
        <Figure label="Athletes" value={meet.athletes.length} />
        <Figure label="Leading house" value={leader?.house.name ?? '—'} />
      </div>
      {meet.houses.length === 0 && (
        <p className={styles.notice}>This meet has no houses yet. Open Houses to choose who is taking part.</p>
      )}
      <section className={styles.card} aria-label="House standings">
        <h2 className={styles.cardTitle}>House standings</h2>
        <HouseStandingsTable standings={meet.standings} />
      </section>
    </>
  );
}

/** The meet's state and standings; for the admin also publishing and the meet's settings. */
export function SportsMeetOverview() {
  const { meet, access, busy, run } = useSportsMeet();
  const publish = meet && access.canSetup && (
    <KitButton
      disabled={busy}
      onClick={() =>
        void run(
          PUBLISH_SPORTS_MEET,
          { id: meet.id, published: !meet.isPublished },
          meet.isPublished ? UNPUBLISHED : PUBLISHED,
        )
      }
    >
      {meet.isPublished ? 'Unpublish' : 'Publish'}
    </KitButton>
  );
  return (
    <SportsMeetPage title="Overview" actions={publish || undefined}>
      {(current: SportsMeet) => (
        <>
          <MeetState meet={current} />
          {access.canSetup ? (
            <MeetSettingsEditor meet={current} />
          ) : (
            current.programme && (
              <section className={styles.card} aria-label="Programme">
                <h2 className={styles.cardTitle}>Programme</h2>
                <RenderHTML text={current.programme} />
              </section>
            )
          )}
        </>
      )}
    </SportsMeetPage>
  );
}
