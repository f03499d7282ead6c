import { useApolloClient } from '@apollo/client';
import { useState, type Dispatch, type SetStateAction } from 'react';
import { ERROR_CODES, errorText, hasErrorCode } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GENERATE_QUESTION } from '../api/questionEditorOperations';
import type { GenerateQuestionInput } from '../utils/flashQuestions';
import { cleanGeneratedSections, mergeGenerated } from '../utils/generatedSections';
import type { QuestionSection } from '../utils/questionSet';

export const NOTHING_RETURNED_TEXT = "The AI didn't return any questions. Try again.";
export const GENERATION_OFFLINE_TEXT = 'Could not connect to the server. Check your internet connection and try again.';

/** Sends a generation and merges its answer into the sections; resolves whether it worked. */
export function useGenerateQuestions(
  sections: readonly QuestionSection[],
  setSections: Dispatch<SetStateAction<QuestionSection[]>>,
): { generate: (input: GenerateQuestionInput, sectionId?: string | null) => Promise<boolean>; generating: boolean } {
  const client = useApolloClient();
  const notify = useNotify();
  const [generating, setGenerating] = useState(false);

  const generate = async (input: GenerateQuestionInput, sectionId?: string | null) => {
    setGenerating(true);
    notify('loading', 'Generating questions...');
    try {
      const { data, errors } = await client.mutate({
        mutation: GENERATE_QUESTION,
        variables: { input },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      });
      if (errors?.length) {
        notify('error', errors[0].message);
        return false;
      }
      const generated = cleanGeneratedSections(data?.generateQuestion?.sections);
      if (generated.length === 0) {
        notify('error', NOTHING_RETURNED_TEXT);
        return false;
      }
      const merged = mergeGenerated(sections, generated, sectionId);
      if (!merged.ok) {
        notify('error', merged.message);
        return false;
      }
      setSections(merged.sections);
      notify('success', merged.message);
      return true;
    } catch (error) {
      const offline = hasErrorCode(error, ERROR_CODES.offline);
      notify(
        'error',
        offline ? GENERATION_OFFLINE_TEXT : errorText(error, GENERATION_OFFLINE_TEXT) || GENERATION_OFFLINE_TEXT,
      );
      return false;
    } finally {
      setGenerating(false);
    }
  };
  return { generate, generating };
}
