import { useQuery } from '@apollo/client';
import { InfoCard } from '@/core/app/frames/InfoCard';
import { GET_SOCIAL_POST_FEED, type SocialFeedItem } from '../api/socialPostFeed';
import styles from './AdminMain.module.css';

const FEED_LIMIT = 5;

function FeedCard({ item }: { item: SocialFeedItem }) {
  if (item.kind === 'INTERNAL_EVENT' && item.event) {
    return (
      <InfoCard
        src={item.event.image ?? undefined}
        title={item.event.title ?? ''}
        desc=""
        url={`events/${item.event.id}`}
      />
    );
  }
  const post = item.post;
  if (!post) return null;
  const school = post.school?.name ?? '';
  return (
    <InfoCard
      src={post.coverImage ?? undefined}
      title={post.title ?? ''}
      desc={post.isBoosted ? `Boosted • ${school}` : school}
      url={`social/${post.id}`}
    />
  );
}

/** The school's social feed, a few items in the order the server gives them. */
export function SocialFeed({ schoolId }: { schoolId: string }) {
  const { data, loading, error } = useQuery(GET_SOCIAL_POST_FEED, {
    variables: { input: { school: schoolId, tab: 'FOR_YOU', page: 1, limit: FEED_LIMIT } },
    skip: !schoolId,
  });
  const items = data?.socialPostFeed.items ?? [];
  return (
    <section className={styles.group} aria-label="What's Happening in QEN Social">
      <div className={styles.groupHead}>
        <h2>What&apos;s Happening in QEN Social</h2>
      </div>
      {loading && items.length === 0 ? (
        <p className={styles.hint}>Loading...</p>
      ) : error || items.length === 0 ? (
        <p className={styles.hint}>Nothing new right now.</p>
      ) : (
        <div className={styles.cards}>
          {items.map((item, i) => (
            <FeedCard key={item.event?.id ?? item.post?.id ?? i} item={item} />
          ))}
        </div>
      )}
    </section>
  );
}
