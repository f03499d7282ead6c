import { useApolloClient } from '@apollo/client';
import { useCallback, useMemo, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';
import { KitBadge, KitButton, KitInput, KitPage } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { RESOLVE_QUESTION_FLAG } from '../api/questionReviewOperations';
import { flagEntries, questionExcerpt, type FlagEntry } from '../utils/questionReview';
import type { QuestionSetRow } from '../utils/questionSet';
import styles from './QuestionReview.module.css';

const PAGE_SIZE = 50;

/** The administrator's queue of students' open flags on single questions, each resolved with an optional note. */
export function FlaggedQuestionsReviewQueue() {
  const client = useApolloClient();
  const engine = useSyncEngine();
  const notify = useNotify();
  const [notes, setNotes] = useState<Record<string, string>>({});
  const [resolving, setResolving] = useState<string | null>(null);
  const { items, loading, error, reload } = useLoadFromDB<QuestionSetRow>({
    store: 'questions_with_details',
    filters: { hasOpenFlags: 1 },
    pageSize: PAGE_SIZE,
  });
  const entries = useMemo(() => flagEntries(items), [items]);

  const resolve = useCallback(
    async (entry: FlagEntry) => {
      setResolving(entry.key);
      try {
        const { data, errors } = await client.mutate({
          mutation: RESOLVE_QUESTION_FLAG,
          variables: {
            input: {
              subQuestionId: entry.subQuestion.id,
              flagId: entry.flag.id ?? '',
              resolutionNote: notes[entry.key] ?? '',
            },
          },
          errorPolicy: 'all',
        });
        if (errors?.length || !data?.resolveQuestionFlag?.success) {
          throw errors?.[0] ?? new Error(data?.resolveQuestionFlag?.message ?? 'Failed to resolve the flag');
        }
        notify('success', data.resolveQuestionFlag.message || 'Flag resolved');
        // The local copy still holds the flag open until the set is read again from the server.
        await engine.syncOne('questions').catch((failure: unknown) => console.warn('[FlaggedQuestions]', failure));
        await reload();
      } catch (failure) {
        notify('error', errorText(failure, 'Failed to resolve the flag'));
      } finally {
        setResolving(null);
      }
    },
    [client, engine, notes, notify, reload],
  );

  const title = <>Flagged Questions {entries.length > 0 && <KitBadge tone="warn">{entries.length} open</KitBadge>}</>;

  let body;
  if (error) body = <p role="alert">Couldn&apos;t load flagged questions. Please try again.</p>;
  else if (loading && items.length === 0) body = <p aria-busy="true">Loading flagged questions…</p>;
  else if (entries.length === 0) body = <p className={styles.empty}>No open question flags.</p>;
  else
    body = (
      <ul className={styles.list}>
        {entries.map((entry) => (
          <li key={entry.key} className={styles.card} data-testid="flag-entry">
            <div className={styles.cardHead}>
              {titleCase(entry.paper.subject?.name ?? '')} — {entry.paper.paper}
            </div>
            <p className={styles.excerpt}>{questionExcerpt(entry.subQuestion.question)}</p>
            {entry.flag.context && <p className={styles.muted}>{entry.flag.context}</p>}
            {entry.flag.comment && <p>&quot;{entry.flag.comment}&quot;</p>}
            <div className={styles.row}>
              <KitInput
                aria-label="Resolution note"
                placeholder="Resolution note (optional)"
                value={notes[entry.key] ?? ''}
                onChange={(event) => setNotes((current) => ({ ...current, [entry.key]: event.target.value }))}
              />
              <KitButton onClick={() => void resolve(entry)} disabled={resolving !== null}>
                {resolving === entry.key ? 'Resolving…' : 'Resolve'}
              </KitButton>
            </div>
          </li>
        ))}
      </ul>
    );

  return <KitPage title={title}>{body}</KitPage>;
}
