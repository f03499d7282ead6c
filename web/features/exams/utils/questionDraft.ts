/**
 * The draft of a new question set, kept in browser storage under a key per user so one author's
 * unsent paper never opens in the next user's editor; a draft that cannot be read is no draft, and a
 * full storage loses only the draft.
 */
import { questionSetTotals, type QuestionSection } from './questionSet';

/** One key per user, so one author's unsent paper never opens in the next user's editor. */
export const draftKey = (userId: string) => `questionDraft:${userId}`;

/** The draft's sections; null when there is none or it cannot be read. */
export function readDraftSections(storage: Pick<Storage, 'getItem'>, userId: string | null): QuestionSection[] | null {
  if (!userId) return null;
  try {
    const parsed: unknown = JSON.parse(storage.getItem(draftKey(userId)) ?? 'null');
    const sections = (parsed as { sections?: unknown } | null)?.sections;
    if (!Array.isArray(sections) || sections.length === 0) return null;
    const usable = sections.filter(
      (s): s is QuestionSection => Boolean(s) && typeof s === 'object' && typeof (s as QuestionSection).id === 'string',
    );
    return usable.length > 0
      ? usable.map((s) => ({ ...s, questions: Array.isArray(s.questions) ? s.questions : [] }))
      : null;
  } catch {
    return null;
  }
}

export function writeDraft(
  storage: Pick<Storage, 'setItem'>,
  userId: string | null,
  sections: readonly QuestionSection[],
  instructions: string,
): void {
  if (!userId) return;
  try {
    storage.setItem(draftKey(userId), JSON.stringify({ sections, instructions, ...questionSetTotals(sections) }));
  } catch {
    // A full browser storage loses only the draft; the editor still holds everything.
  }
}
