import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitButton, KitPage, KitTabs } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { Prompt } from '@/core/ui/kit/Prompt';
import { LEARNING_SUBJECTS } from '../api/learningContent';
import { useLearningContent } from '../hooks/useLearningContent';
import {
  formValues,
  toContentInput,
  type CardAction,
  type ContentFormValues,
  type LearningContent,
} from '../utils/learningContent';
import styles from './CurriculumLibrary.module.css';
import { LearningContentCard } from './LearningContentCard';
import { LearningContentForm } from './LearningContentForm';
import { SendBackContentDialog } from './SendBackContentDialog';

type AdminTab = 'ALL' | 'PENDING_REVIEW';
const TABS = [
  ['ALL', 'All content'],
  ['PENDING_REVIEW', 'Awaiting approval'],
] as const;

/** The form open: a new item (no `item`) or an edit. */
type Editing = { item: LearningContent | null };

/**
 * Learning Centre content: a teacher writes and submits their own; the administrator creates,
 * publishes or takes down any item and sends teachers' submissions back with a note.
 */
export function LearningContentManager({ asTeacher = false }: { asTeacher?: boolean }) {
  const [tab, setTab] = useState<AdminTab>('ALL');
  const content = useLearningContent(asTeacher ? 'MINE' : tab);
  const subjects = useQuery(LEARNING_SUBJECTS).data?.learningSubjects ?? [];
  const notify = useNotify();
  const [editing, setEditing] = useState<Editing | null>(null);
  const [sendingBack, setSendingBack] = useState<LearningContent | null>(null);
  const [deleting, setDeleting] = useState<LearningContent | null>(null);

  /** Runs an action with its toast; answers whether it went through. */
  const attempt = async (run: () => Promise<unknown>, success: string, fallback: string) => {
    try {
      await run();
      notify('success', success);
      return true;
    } catch (error) {
      notify('error', errorText(error, fallback));
      return false;
    }
  };

  const save = async (values: ContentFormValues) => {
    const input = toContentInput(values);
    const item = editing?.item;
    if (item) {
      const resubmits = asTeacher && item.isPublished;
      const saved = await attempt(
        () => content.updateContent(item.id, input),
        resubmits ? "Saved. It's waiting for the admin's approval again." : 'Content updated.',
        'Failed to save content.',
      );
      if (saved) setEditing(null);
      return;
    }
    const created = await attempt(
      () => content.createContent(input),
      asTeacher
        ? "Saved as a draft. Submit it when it's ready."
        : 'Content created as a draft — publish it when ready.',
      'Failed to save content.',
    );
    if (created) setEditing(null);
  };

  const act = (action: CardAction, item: LearningContent) => {
    switch (action) {
      case 'edit':
        return setEditing({ item });
      case 'takeDown':
        return void attempt(() => content.setPublished(item.id, false), 'Taken down.', 'Failed to take it down.');
      case 'submit':
        return void attempt(
          () => content.submitContent(item.id),
          'Sent to the admin for approval.',
          'Failed to submit.',
        );
      case 'publish':
      case 'unpublish':
        return void attempt(
          () => content.setPublished(item.id, !item.isPublished),
          item.isPublished ? 'Taken down.' : 'Published.',
          'Failed to update publish status.',
        );
      case 'sendBack':
        return setSendingBack(item);
      case 'delete':
        return setDeleting(item);
    }
  };

  const { items, loading, error } = content;
  const empty =
    !asTeacher && tab === 'PENDING_REVIEW'
      ? 'Nothing is waiting for approval.'
      : 'No content yet — create your first piece.';

  return (
    <KitPage
      title="Learning Centre Content"
      hint={
        asTeacher
          ? 'Write books, facts, images, videos and modules for your students. Submit them and the admin publishes them to the student app.'
          : "Create and publish books, facts, images, videos and modules for the student app. Teachers' content waits here for your approval."
      }
      actions={<KitButton onClick={() => setEditing({ item: null })}>+ New Content</KitButton>}
    >
      {!asTeacher && <KitTabs tabs={TABS} value={tab} onChange={setTab} />}
      {error ? (
        <p className={styles.note} role="alert">
          {error.message}
        </p>
      ) : loading && items.length === 0 ? (
        <p className={styles.empty} role="status">
          <span aria-hidden="true">⟳</span> Loading…
        </p>
      ) : items.length === 0 ? (
        <p className={styles.empty}>
          <span aria-hidden="true">◎</span> {empty}
        </p>
      ) : (
        <>
          <div className={styles.cards}>
            {items.map((item) => (
              <LearningContentCard
                key={item.id}
                item={item}
                asTeacher={asTeacher}
                subjects={subjects}
                busy={content.busyId === item.id}
                onAction={act}
              />
            ))}
          </div>
          {content.hasMore && (
            <KitButton kind="ghost" onClick={() => void content.loadMore()}>
              Load more
            </KitButton>
          )}
        </>
      )}
      {editing && (
        <LearningContentForm
          initial={formValues(editing.item)}
          editingId={editing.item?.id ?? null}
          willUnpublish={asTeacher && Boolean(editing.item?.isPublished)}
          subjects={subjects}
          saving={content.creating || content.updating}
          onSave={(values) => void save(values)}
          onClose={() => setEditing(null)}
        />
      )}
      {sendingBack && (
        <SendBackContentDialog
          content={sendingBack}
          sending={content.busyId === sendingBack.id}
          onClose={() => setSendingBack(null)}
          onSend={(note) =>
            attempt(
              () => content.rejectContent(sendingBack.id, note),
              'Sent back to the author.',
              'Failed to send back.',
            )
          }
        />
      )}
      <Prompt
        show={deleting !== null}
        setShow={(show) => {
          if (!show) setDeleting(null);
        }}
        header={deleting ? `Delete "${deleting.title}"?` : undefined}
        text="This can't be undone."
        onClick={() => {
          const item = deleting;
          setDeleting(null);
          if (item) void attempt(() => content.deleteContent(item.id), 'Content deleted.', 'Failed to delete content.');
        }}
      />
    </KitPage>
  );
}
