import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTextArea } from '@/core/ui/compact/kit';
import { QualityDialog } from '@/core/ui/compact/QualityDialog';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { REPLY_TO_LESSON_OBSERVATION, type LessonObservation } from '../api/qualityObservations';
import { dotJoin, followUpOwnerOf, localDay, shownDay } from '../utils/teachingQuality';
import { FollowUpForm } from './FollowUpForm';
import { FollowUpList } from './FollowUps';
import styles from './TeachingQuality.module.css';

/** One observation as written, the observed teacher's reply, and its follow-ups. */
export function ObservationView({
  observation: o,
  isLead,
  onClose,
  onChanged,
}: {
  observation: LessonObservation;
  isLead: boolean;
  onClose: () => void;
  onChanged: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [reply, setReply] = useState(o.teacherReply ?? '');
  const [sending, setSending] = useState(false);
  const [following, setFollowing] = useState(false);
  const [followUpsShown, setFollowUpsShown] = useState(0);
  const shared = o.status === 'SHARED';
  const rated = o.ratings.filter((r) => r.level !== null || r.note);

  const send = async () => {
    setSending(true);
    const done = await run(
      client.mutate({ mutation: REPLY_TO_LESSON_OBSERVATION, variables: { id: o.id, text: reply } }),
      'Reply saved',
    );
    setSending(false);
    if (done) onChanged();
  };

  const line = dotJoin(
    o.classLabel,
    o.subjectName,
    o.topicText,
    `observed by ${o.observerName}`,
    shared ? `shared ${localDay(o.sharedAt)}` : 'draft, not shared',
  );
  return (
    <>
      <QualityDialog
        title={`Lesson of ${shownDay(o.date)}: ${o.teacherName}`}
        onClose={onClose}
        footer={
          shared && (isLead || o.aboutMe) ? (
            <KitButton onClick={() => setFollowing(true)}>Add a follow-up</KitButton>
          ) : undefined
        }
      >
        <p className={styles.small}>{line}</p>
        <h3 className={styles.section}>What was seen</h3>
        {rated.length === 0 ? (
          <p>No levels or notes were recorded.</p>
        ) : (
          rated.map((r) => (
            <div key={r.key} className={styles.stack}>
              <span className={styles.row}>
                <strong>{r.label}</strong>
                {r.levelLabel && <KitBadge tone="ok">{r.levelLabel}</KitBadge>}
              </span>
              {r.note && <span>{r.note}</span>}
            </div>
          ))
        )}
        {[
          ['What went well', o.strengths],
          ['What to try next', o.toDevelop],
          ['Summary', o.summary],
        ].map(([head, text]) =>
          text ? (
            <div key={head}>
              <h3 className={styles.section}>{head}</h3>
              <RenderHTML text={text} />
            </div>
          ) : null,
        )}
        {shared && (
          <>
            <h3 className={styles.section}>The teacher&apos;s reply</h3>
            {o.canReply ? (
              <div className={styles.stack}>
                <KitTextArea
                  placeholder="Your view of the lesson, anything the observer could not have known, what you plan to try"
                  value={reply}
                  onChange={(e) => setReply(e.target.value)}
                />
                <div>
                  <KitButton disabled={sending || !reply.trim()} onClick={() => void send()}>
                    {o.teacherReply ? 'Update reply' : 'Send reply'}
                  </KitButton>
                </div>
              </div>
            ) : (
              <p>{o.teacherReply || 'No reply yet.'}</p>
            )}
            <h3 className={styles.section}>Follow-ups</h3>
            <FollowUpList
              key={followUpsShown}
              filter={{ sourceKind: 'OBSERVATION', sourceId: o.id }}
              compact
              isLead={isLead}
            />
          </>
        )}
        {o.notes.length > 0 && (
          <ul className={styles.small}>
            {o.notes.map((n) => (
              <li key={n}>{n}</li>
            ))}
          </ul>
        )}
      </QualityDialog>
      {following && (
        <FollowUpForm
          action={null}
          isLead={isLead}
          seed={{
            sourceKind: 'OBSERVATION',
            sourceId: o.id,
            ownerId: followUpOwnerOf(isLead, o),
            about: `the lesson of ${shownDay(o.date)}`,
          }}
          onClose={() => setFollowing(false)}
          onSaved={() => {
            setFollowing(false);
            setFollowUpsShown((n) => n + 1);
          }}
        />
      )}
    </>
  );
}
