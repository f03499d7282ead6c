import { Icon } from '@mdi/react';
import { mdiPencil } from '@mdi/js';
import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { classLevelName, useEducationSystemLevels } from '@/features/structure';
import { DRAFT_QUESTIONS_IN_PROGRESS, type DraftInProgress } from '../api/questionBankOperations';
import styles from './QuestionBank.module.css';

const POLL_MS = 60_000;
const LIMIT = 50;

/** "Mrs Grace Adebayo is working on a draft: Mathematics · JSS 1 · paper 2". */
export function draftLine(draft: DraftInProgress, classNames: readonly string[]): string {
  const t = draft.teacher;
  const who =
    [t?.title, t?.firstName, t?.lastName].filter((part) => part && String(part).trim()).join(' ') || 'A teacher';
  let text = `${who} is working on a draft: ${draft.subject?.name || 'subject'}`;
  if (draft.class !== null && draft.class !== undefined && String(draft.class) !== '') {
    text += ` · ${classLevelName(draft.class, classNames)}`;
  }
  if (draft.paper) text += ` · ${draft.paper}`;
  return text;
}

/** The sets teachers are drafting, from the server, polled while the application is online. */
export function DraftsInProgress({ examTypeId }: { examTypeId?: string }) {
  const client = useApolloClient();
  // The application's connection flag: it follows the browser's online and offline events, and
  // also knows when the school server cannot be reached although the browser says it can.
  const online = useOnlineStatus();
  const { classNames } = useEducationSystemLevels();
  const [drafts, setDrafts] = useState<DraftInProgress[]>([]);

  useEffect(() => {
    if (!online) {
      setDrafts([]);
      return;
    }
    let cancelled = false;
    const fetchDrafts = async () => {
      try {
        const { data } = await client.query({
          query: DRAFT_QUESTIONS_IN_PROGRESS,
          variables: { input: { status: 'DRAFT', limit: LIMIT, ...(examTypeId ? { examType: examTypeId } : {}) } },
          fetchPolicy: 'network-only',
        });
        if (!cancelled) setDrafts((data?.questions?.items ?? []).filter((d) => d.status === 'DRAFT'));
      } catch (failure) {
        // The strip is a courtesy: a failed poll leaves the last answer and tries again next time.
        console.warn('[DraftsInProgress] poll failed:', failure);
      }
    };
    void fetchDrafts();
    const timer = setInterval(() => void fetchDrafts(), POLL_MS);
    return () => {
      cancelled = true;
      clearInterval(timer);
    };
  }, [client, examTypeId, online]);

  if (!online || drafts.length === 0) return null;
  return (
    <div className={styles.drafts} aria-label="Drafts in progress">
      {drafts.map((draft) => (
        <div key={draft.id}>
          <Icon path={mdiPencil} size={0.6} aria-hidden="true" /> {draftLine(draft, classNames)}
        </div>
      ))}
    </div>
  );
}
