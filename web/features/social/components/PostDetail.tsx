import { useQuery } from '@apollo/client';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { KitButton } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { GET_SOCIAL_POST, type SocialPost } from '../api/socialPosts';
import { postDate } from '../utils/socialText';
import { Overlay } from './Overlay';
import { PostBadges, PostFacts, PostPolls } from './PostMeta';
import styles from './Social.module.css';

/** One post opened by its id: the school's own, or another school's public one. */
export function PostDetail({
  id,
  schoolId,
  onClose,
  onEdit,
}: {
  id: string;
  schoolId: string;
  onClose: () => void;
  onEdit: (post: SocialPost) => void;
}) {
  const navigate = useNavigate();
  const { data, loading } = useQuery(GET_SOCIAL_POST, { variables: { id }, fetchPolicy: 'network-only' });
  const post = data?.socialPost ?? null;
  if (loading && !post) {
    return (
      <Overlay label="Post" onClose={onClose}>
        <Spinner />
      </Overlay>
    );
  }
  if (!post) {
    return (
      <Overlay label="Post not found" onClose={onClose}>
        <h2>Post not found</h2>
        <p className={styles.muted}>
          This post could not be loaded. It may have been deleted or unpublished, or you may be offline.
        </p>
      </Overlay>
    );
  }
  const own = String(post.school.id) === String(schoolId);
  const meetId = post.sportsMeet?.id;
  return (
    <Overlay label={post.title} onClose={onClose}>
      <div className={styles.line}>
        <h2 className={styles.title}>{post.title}</h2>
        <PostBadges post={post} />
        {own && !meetId && (
          <KitButton kind="ghost" title="Edit" aria-label={`Edit ${post.title}`} onClick={() => onEdit(post)}>
            ✎
          </KitButton>
        )}
      </div>
      {post.coverImage && <img className={styles.cover} src={post.coverImage} alt="" />}
      <p>{post.description}</p>
      <PostFacts post={post} detail />
      <PostPolls post={post} detail />
      {post.updates.length > 0 && (
        <section aria-label="Photo updates">
          <h3>Photo updates</h3>
          <div className={styles.photos}>
            {post.updates.map((update) => (
              <figure key={update.id}>
                <img className={styles.photo} src={update.media} alt={update.caption ?? ''} />
                <figcaption className={styles.muted}>
                  {update.caption ? `${update.caption} · ` : ''}
                  {postDate(update.postedAt)}
                </figcaption>
              </figure>
            ))}
          </div>
        </section>
      )}
      {own && meetId && (
        <KitButton onClick={() => navigate(adminLinks.sportsMeet(meetId))}>Open the sports meet</KitButton>
      )}
    </Overlay>
  );
}
