import { useApolloClient } from '@apollo/client';
import { useCallback, useRef, useState } from 'react';
import { GET_CLASS_SELF_QUIZ_ATTEMPTS, type SelfQuizAttempt } from '../api/lessonAids';
import { attemptsVariables, type AttemptSelection } from '../utils/lessonAids';
import { useTeacherTeachingOptions } from './useTeacherTeachingOptions';

/** A class's self-quiz attempts, read from the server only; a failed read shows as none. */
export function useClassSelfQuizAttempts() {
  const client = useApolloClient();
  const options = useTeacherTeachingOptions();
  const [attempts, setAttempts] = useState<SelfQuizAttempt[]>([]);
  const [attemptsLoading, setLoading] = useState(false);
  const asked = useRef(0);

  const loadAttempts = useCallback(
    async (selection: AttemptSelection) => {
      const ask = ++asked.current;
      const variables = attemptsVariables(selection);
      if (!variables) {
        setAttempts([]);
        setLoading(false);
        return;
      }
      setLoading(true);
      try {
        const { data } = await client.query({
          query: GET_CLASS_SELF_QUIZ_ATTEMPTS,
          variables,
          fetchPolicy: 'network-only',
        });
        if (ask === asked.current) setAttempts(data?.classSelfQuizAttempts ?? []);
      } catch (error) {
        console.error('[useClassSelfQuizAttempts] load failed:', error);
        if (ask === asked.current) setAttempts([]);
      } finally {
        if (ask === asked.current) setLoading(false);
      }
    },
    [client],
  );

  return { ...options, attempts, attemptsLoading, loadAttempts };
}
