import { mdiRefresh } from '@mdi/js';
import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { KitButton } from '@/core/ui/compact/kit';
import { Menu } from '@/core/ui/kit/Menu';
import { Prompt } from '@/core/ui/kit/Prompt';
import { Spinner } from '@/core/ui/kit/Spinner';
import { DELETE_SOCIAL_POST, GET_SOCIAL_POSTS, PUBLISH_SOCIAL_POST, type SocialPost } from '../api/socialPosts';
import { useSocialChange } from '../hooks/useSocialChange';
import { PhotoUpdateDialog } from './PhotoUpdateDialog';
import { PostCard } from './PostCard';
import { PostDetail } from './PostDetail';
import { PostForm } from './PostForm';
import styles from './Social.module.css';

/** The post form: a new post, or the post being edited. */
type FormState = { post: SocialPost | null } | null;

/** The school's posts; with a post's id in the address, that post opened over them. */
export function SocialPosts() {
  const { id } = useParams();
  const navigate = useNavigate();
  const schoolId = useSchoolIdForRole('admin') ?? '';
  const change = useSocialChange();
  const { data, loading, refetch } = useQuery(GET_SOCIAL_POSTS, {
    variables: { input: { school: schoolId } },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const posts = data?.socialPosts.items ?? [];
  const [form, setForm] = useState<FormState>(null);
  const [photoFor, setPhotoFor] = useState<SocialPost | null>(null);
  const [doomed, setDoomed] = useState<SocialPost | null>(null);
  const [deleting, setDeleting] = useState<string | null>(null);
  const [publishing, setPublishing] = useState<string | null>(null);
  // A failed reload keeps the list as it was.
  const reload = () => void refetch().catch(() => undefined);

  const publish = async (post: SocialPost) => {
    setPublishing(post.id);
    if (await change(PUBLISH_SOCIAL_POST, { id: post.id }, 'Post published', 'Failed to publish post')) reload();
    setPublishing(null);
  };
  const remove = async (post: SocialPost) => {
    setDoomed(null);
    setDeleting(post.id);
    if (await change(DELETE_SOCIAL_POST, { id: post.id }, 'Post deleted', 'Failed to delete post')) reload();
    setDeleting(null);
  };

  return (
    <section>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>QEN Social</h1>
          <p className={styles.lead}>Publish sports days, graduations, and other events your community can follow</p>
        </div>
        <div className={styles.actions}>
          <Menu path={mdiRefresh} text="Refresh" onClick={reload} />
          <KitButton onClick={() => setForm({ post: null })}>+ New Post</KitButton>
        </div>
      </header>
      {loading && posts.length === 0 ? (
        <Spinner />
      ) : posts.length === 0 ? (
        <p className={styles.empty}>
          <span className={styles.mark}>◎</span>
          No social posts yet.
        </p>
      ) : (
        <div className={styles.cards}>
          {posts.map((post) => (
            <PostCard
              key={post.id}
              post={post}
              deleting={deleting === post.id}
              publishing={publishing === post.id}
              onOpen={() => navigate(adminLinks.socialPost(post.id))}
              onEdit={() => setForm({ post })}
              onDelete={() => setDoomed(post)}
              onPublish={() => void publish(post)}
              onAddPhoto={() => setPhotoFor(post)}
            />
          ))}
        </div>
      )}
      {id && !form && (
        <PostDetail
          id={id}
          schoolId={schoolId}
          onClose={() => navigate(adminLinks.social())}
          onEdit={(post) => setForm({ post })}
        />
      )}
      {form && (
        <PostForm
          schoolId={schoolId}
          post={form.post}
          onClose={() => setForm(null)}
          onSaved={() => {
            setForm(null);
            reload();
          }}
        />
      )}
      {photoFor && (
        <PhotoUpdateDialog
          post={photoFor}
          onClose={() => setPhotoFor(null)}
          onSaved={() => {
            setPhotoFor(null);
            reload();
          }}
        />
      )}
      <Prompt
        show={!!doomed}
        setShow={(show) => !show && setDoomed(null)}
        header="Delete Post?"
        text="This action cannot be reversed."
        onClick={() => doomed && void remove(doomed)}
        cancel={() => setDoomed(null)}
      />
    </section>
  );
}
