import { useApolloClient, useQuery } from '@apollo/client';
import { QualityDialog } from '@/core/ui/compact/QualityDialog';
import { KitSelect, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import {
  LINK_QUESTION_TOPIC,
  QUESTIONS_WITHOUT_TOPIC,
  type CoverageRow,
  type QuestionsWithoutTopic,
  type UnlinkedQuestion,
} from '../api/teachingQuality';
import { htmlToSnippet } from '../utils/lessonNotes';
import styles from './TeachingQuality.module.css';

const HINT =
  "These were answered by this class but are not linked to a topic, so they are left out of every score. Choose the topic each one tests. Typing the topic's name in a question's Topic box when you write it links it without this step.";

/** The answered questions of a class and subject that reach no topic, each linked to one by hand. */
export function UnlinkedQuestionsDialog({
  pair,
  termId,
  onClose,
}: {
  pair: CoverageRow;
  termId: string | null;
  onClose: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const query = useQuery<{ questionsWithoutTopic: QuestionsWithoutTopic }>(QUESTIONS_WITHOUT_TOPIC, {
    variables: { termId, classSectionId: pair.classSectionId, subjectId: pair.subjectId },
    fetchPolicy: 'network-only',
  });
  const answer = query.data?.questionsWithoutTopic;
  const link = async (q: UnlinkedQuestion, topicId: string) => {
    if (!topicId) return;
    const variables = { sourceKind: q.sourceKind, sourceId: q.sourceId, questionId: q.questionId, topicId };
    if (await run(client.mutate({ mutation: LINK_QUESTION_TOPIC, variables }), 'Question linked')) {
      void query.refetch().catch(() => undefined);
    }
  };
  const columns: Array<KitColumn<UnlinkedQuestion>> = [
    {
      head: 'Question',
      cell: (q) => (
        <div className={styles.stack}>
          <span>{htmlToSnippet(q.text) || '(no text)'}</span>
          <span className={styles.small}>
            {q.sourceLabel}
            {q.topicText ? ` · its topic box says "${q.topicText}"` : ''}
          </span>
        </div>
      ),
    },
    {
      head: 'Topic',
      cell: (q) => (
        <KitSelect
          value=""
          placeholder="Choose a topic"
          options={(answer?.topics ?? []).map((t) => [t.id, t.title])}
          onChange={(event) => void link(q, event.target.value)}
        />
      ),
    },
  ];
  return (
    <QualityDialog title="Questions with no topic" onClose={onClose}>
      <p>{HINT}</p>
      <KitTable
        columns={columns}
        rows={answer?.questions}
        rowKey="questionId"
        state={{ loading: query.loading, error: query.error }}
        empty="Every answered question has a topic."
      />
    </QualityDialog>
  );
}
