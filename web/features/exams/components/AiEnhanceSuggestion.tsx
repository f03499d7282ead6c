import { useApolloClient } from '@apollo/client';
import { useState, type ReactNode } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { ENHANCE_QUESTION, type EnhanceMode, type QuestionSuggestion } from '../api/questionEditorOperations';
import type { QuestionItem } from '../utils/questionSet';
import styles from './QuestionEditor.module.css';

export const ENHANCE_MODE_LABELS: Readonly<Record<EnhanceMode, string>> = {
  CLEAN_TEXT: 'Clean up wording',
  SUGGEST_RUBRIC: 'Suggest rubric',
  CLASSIFY: 'Suggest topic & difficulty',
  SUGGEST_ANSWER_EXPLANATION: 'Suggest answer and explanation',
};

export const enhanceModeLabel = (mode: string) =>
  Object.hasOwn(ENHANCE_MODE_LABELS, mode) ? ENHANCE_MODE_LABELS[mode as EnhanceMode] : 'Enhance with AI';

/** The fields an accepted suggestion holds: only those the server gave. */
export type AcceptedSuggestion = Partial<{ [K in keyof QuestionSuggestion]: NonNullable<QuestionSuggestion[K]> }>;

export function acceptedFields(suggestion: QuestionSuggestion): AcceptedSuggestion {
  return Object.fromEntries(
    Object.entries(suggestion).filter(([key, value]) => key !== '__typename' && value !== null && value !== undefined),
  ) as AcceptedSuggestion;
}

export interface AiEnhanceSuggestionProps {
  question: Pick<QuestionItem, 'question' | 'questionType' | 'options' | 'answer' | 'topic' | 'difficulty'>;
  mode: EnhanceMode;
  onAccept: (fields: AcceptedSuggestion) => void;
}

/** Asks the AI to improve one question one way; nothing changes until the author accepts. */
export function AiEnhanceSuggestion({ question, mode, onAccept }: AiEnhanceSuggestionProps) {
  const client = useApolloClient();
  const online = useOnlineStatus();
  const [busy, setBusy] = useState(false);
  const [suggestion, setSuggestion] = useState<QuestionSuggestion | null>(null);
  if (!online) return null;

  const ask = async () => {
    setBusy(true);
    try {
      const { data } = await client.mutate({
        mutation: ENHANCE_QUESTION,
        variables: {
          input: {
            question: question.question ?? '',
            questionType: String(question.questionType ?? ''),
            options: (question.options ?? []).map((o) => (typeof o === 'string' ? o : '')),
            answer: question.answer ?? '',
            topic: question.topic ?? '',
            difficulty: question.difficulty ?? '',
            mode,
          },
        },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      });
      setSuggestion(data?.enhanceQuestion ?? null);
    } catch (error) {
      console.error('[AiEnhanceSuggestion] enhance failed:', error);
    } finally {
      setBusy(false);
    }
  };

  if (!suggestion) {
    return (
      <KitButton kind="ghost" onClick={() => void ask()} disabled={busy}>
        <span aria-hidden="true">✦ </span>
        {busy ? 'Thinking…' : enhanceModeLabel(mode)}
      </KitButton>
    );
  }
  const rows: Array<[string, ReactNode]> = [];
  if (suggestion.question !== null) rows.push(['Question', <RenderHTML key="q" text={suggestion.question} />]);
  if (suggestion.topic !== null) rows.push(['Topic', suggestion.topic]);
  if (suggestion.difficulty !== null) rows.push(['Difficulty', suggestion.difficulty]);
  if (suggestion.rubric !== null) rows.push(['Rubric', 'Suggested rubric ready']);
  if (suggestion.answer !== null) rows.push(['Answer', <RenderHTML key="a" text={suggestion.answer} />]);
  if (suggestion.explanation !== null) rows.push(['Explanation', <RenderHTML key="e" text={suggestion.explanation} />]);
  return (
    <div className={styles.suggestion} role="group" aria-label="AI suggestion">
      <p>AI suggestion — review before accepting:</p>
      {rows.map(([label, value]) => (
        <div key={label} className={styles.suggestionRow}>
          <strong>{label}</strong>
          <div>{value}</div>
        </div>
      ))}
      <div className={styles.aiRow}>
        <KitButton kind="ghost" onClick={() => setSuggestion(null)}>
          Reject
        </KitButton>
        <KitButton
          onClick={() => {
            onAccept(acceptedFields(suggestion));
            setSuggestion(null);
          }}
        >
          Accept
        </KitButton>
      </div>
    </div>
  );
}
