/**
 * The topics of the class's approved scheme of work, week by week, to pick for AI-written questions:
 * each topic toggles in and out of the request with its objective, and a teacher who may mark the
 * scheme marks a week taught from here. Nothing shows while the scheme is missing or not approved.
 */
import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { MARK_SCHEME_WEEK_DONE, SCHEME_TOPICS_FOR_QUESTIONS, type SchemeWeek } from '../api/questionEditorOperations';
import { taughtBadge } from '../utils/flashQuestions';
import styles from './QuestionEditor.module.css';

export interface SchemeTopicPickerProps {
  subjectId: string;
  classGrade: number;
  term: string | null;
  canMarkScheme: boolean;
  isChosen: (title: string) => boolean;
  onToggle: (title: string, objective: string) => void;
}

/** The weeks of the class's approved scheme of work, whose topics can be picked. */
export function SchemeTopicPicker({
  subjectId,
  classGrade,
  term,
  canMarkScheme,
  isChosen,
  onToggle,
}: SchemeTopicPickerProps) {
  const client = useApolloClient();
  const notify = useNotify();
  const [marking, setMarking] = useState<string | null>(null);
  const [marked, setMarked] = useState<Record<string, SchemeWeek>>({});
  const { data, error } = useQuery(SCHEME_TOPICS_FOR_QUESTIONS, {
    variables: { subject: subjectId, classGrade, term },
    fetchPolicy: 'cache-and-network',
  });
  const scheme = data?.schemeTopicsForQuestions;
  if (error || !scheme || scheme.weeks.length === 0) return null;
  if (!scheme.approved) {
    return (
      <p className={styles.note}>Once this class's scheme of work is approved, its topics appear here to pick from.</p>
    );
  }
  const mark = async (week: SchemeWeek) => {
    setMarking(week.id);
    try {
      const { data: answer, errors } = await client.mutate({
        mutation: MARK_SCHEME_WEEK_DONE,
        variables: { week: week.id, done: !week.markedByMe },
        errorPolicy: 'all',
      });
      if (errors?.length || !answer?.markSchemeWeekDone) {
        notify('error', errors?.[0]?.message || 'Could not save. Check your connection.');
      } else {
        setMarked((m) => ({ ...m, [week.id]: answer.markSchemeWeekDone! }));
      }
    } catch (failure) {
      notify('error', errorText(failure, 'Could not save. Check your connection.'));
    } finally {
      setMarking(null);
    }
  };
  return (
    <div role="group" aria-label="Topics from your scheme of work">
      <h3>Topics from your scheme of work</h3>
      <p className={styles.note}>Click a topic to add it. Its objective is sent to the AI with it.</p>
      {scheme.weeks.map((shown) => {
        const week = marked[shown.id] ?? shown;
        const badge = week.done ? taughtBadge(week.doneBy) : null;
        return (
          <div key={week.id} className={`${styles.week} ${week.done ? styles.weekDone : ''}`}>
            <strong>
              Week {week.weekNumber}
              {scheme.currentWeek === week.weekNumber ? ' (this week)' : ''}
            </strong>{' '}
            {badge && (
              <span title={badge}>
                <KitBadge tone="ok">{badge}</KitBadge>
              </span>
            )}{' '}
            {canMarkScheme && (
              <KitButton kind="ghost" disabled={marking !== null} onClick={() => void mark(week)}>
                {week.markedByMe ? 'Unmark taught' : 'Mark taught'}
              </KitButton>
            )}
            <div className={styles.topics}>
              {week.topics.map((topic) => {
                const objective = (week.objective || topic.objective || '').replace(/<[^>]*>/g, ' ');
                const titleText = topic.title ?? '';
                return (
                  <KitButton
                    key={`${topic.strand}-${titleText}`}
                    kind="ghost"
                    aria-pressed={isChosen(titleText)}
                    title={
                      objective.trim() ? `Objective: ${objective.replace(/\s+/g, ' ').trim()}` : 'No objective written'
                    }
                    onClick={() => onToggle(titleText, week.objective || topic.objective || '')}
                  >
                    {topic.strand ? `${topic.strand}: ${titleText}` : titleText}
                  </KitButton>
                );
              })}
            </div>
          </div>
        );
      })}
    </div>
  );
}
