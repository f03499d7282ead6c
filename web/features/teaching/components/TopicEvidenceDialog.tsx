import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { formatWholePercent } from '@/core/format/percent';
import { DataNotes, QualityDialog } from '@/core/ui/compact/QualityDialog';
import { KitBadge, KitButton, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import {
  TOPIC_EVIDENCE_DETAIL,
  type CoverageRow,
  type TopicEvidence,
  type TopicEvidenceDetail,
  type TopicQuestion,
  type TopicStudent,
} from '../api/teachingQuality';
import { htmlToSnippet } from '../utils/lessonNotes';
import { dotJoin, LINKED_HOW_LABELS, SIGNAL_TONES } from '../utils/teachingQuality';
import { FollowUpForm } from './FollowUpForm';
import styles from './TeachingQuality.module.css';

const QUESTION_COLUMNS: Array<KitColumn<TopicQuestion>> = [
  {
    head: 'Question',
    cell: (q) => (
      <div className={styles.stack}>
        <span>{htmlToSnippet(q.text) || '(no text)'}</span>
        <span className={styles.small}>
          {dotJoin(q.sourceLabel, humanizeEnum(q.type), LINKED_HOW_LABELS[q.linkedHow])}
        </span>
      </div>
    ),
  },
  { head: 'Marks', cell: (q) => String(q.points ?? '') },
  { head: 'Answered by', cell: (q) => String(q.answered) },
  { head: 'Marks scored', cell: (q) => formatWholePercent(q.percent) },
];

const STUDENT_COLUMNS: Array<KitColumn<TopicStudent>> = [
  { head: 'Student', cell: (s) => s.name },
  { head: 'Scored', cell: (s) => `${s.scored} of ${s.possible}` },
  { head: 'Percent', cell: (s) => formatWholePercent(s.percent) },
  { head: 'Note', cell: (s) => (s.belowHalf ? <KitBadge tone="warn">May need it explained again</KitBadge> : null) },
];

/** One topic of a class: the questions that tested it and how each student did. */
export function TopicEvidenceDialog({
  pair,
  termId,
  topic,
  isLead,
  onClose,
}: {
  pair: CoverageRow;
  termId: string | null;
  topic: TopicEvidence;
  isLead: boolean;
  onClose: () => void;
}) {
  const [following, setFollowing] = useState(false);
  const query = useQuery<{ topicEvidenceDetail: TopicEvidenceDetail }>(TOPIC_EVIDENCE_DETAIL, {
    variables: { termId, classSectionId: pair.classSectionId, subjectId: pair.subjectId, topicId: topic.topicId },
    fetchPolicy: 'network-only',
  });
  const detail = query.data?.topicEvidenceDetail;
  const below = detail?.students.filter((s) => s.belowHalf).length ?? 0;
  return (
    <>
      <QualityDialog
        title={dotJoin(topic.title, pair.classLabel)}
        onClose={onClose}
        footer={<KitButton onClick={() => setFollowing(true)}>Add a follow-up</KitButton>}
      >
        <p>
          <KitBadge tone={SIGNAL_TONES[topic.signal]}>{topic.signalLabel}</KitBadge> {topic.signalText}
        </p>
        <p>{topic.reading}</p>
        {query.error ? (
          <p role="alert">{query.error.message}</p>
        ) : !detail ? (
          <p>Loading…</p>
        ) : (
          <>
            <h3 className={styles.section}>Questions that tested it</h3>
            <KitTable
              columns={QUESTION_COLUMNS}
              rows={detail.questions}
              rowKey="questionId"
              empty="No question is linked to this topic."
            />
            <h3 className={styles.section}>{below > 0 ? `Students: ${below} scored under half` : 'Students'}</h3>
            <KitTable
              columns={STUDENT_COLUMNS}
              rows={detail.students}
              empty="No student in this class has answered a question on this topic."
            />
            {detail.notAssessed.length > 0 && (
              <p>{`No answer on this topic from: ${detail.notAssessed.join(', ')}.`}</p>
            )}
            <DataNotes items={detail.dataNotes} />
          </>
        )}
      </QualityDialog>
      {following && (
        <FollowUpForm
          action={null}
          isLead={isLead}
          seed={{
            sourceKind: 'TOPIC',
            classSectionId: pair.classSectionId,
            subjectId: pair.subjectId,
            topicId: topic.topicId,
            about: dotJoin(pair.classLabel, pair.subjectName, topic.title),
          }}
          onClose={() => setFollowing(false)}
          onSaved={() => setFollowing(false)}
        />
      )}
    </>
  );
}
