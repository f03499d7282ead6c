import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { PAPER_QUALITY, type PaperQualityReport } from '../api/questionBankOperations';

/** The server's checks of one question set, fetched again on `refetch` and whenever the set changes. */
export function usePaperQuality(paperId: string | null | undefined) {
  const client = useApolloClient();
  const [report, setReport] = useState<PaperQualityReport | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const latest = useRef(0);

  const refetch = useCallback(async () => {
    if (!paperId) return;
    const ticket = ++latest.current;
    setLoading(true);
    try {
      const { data } = await client.query({
        query: PAPER_QUALITY,
        variables: { questionSet: paperId },
        fetchPolicy: 'no-cache',
      });
      if (ticket !== latest.current) return;
      setReport(data?.paperQuality ?? null);
      setError(data?.paperQuality ? null : 'The paper could not be checked.');
    } catch (failure) {
      if (ticket === latest.current) setError(errorText(failure, 'The paper could not be checked.'));
    } finally {
      if (ticket === latest.current) setLoading(false);
    }
  }, [client, paperId]);

  useEffect(() => {
    setReport(null);
    setError(null);
    void refetch();
  }, [refetch]);

  return { report, error, loading, refetch };
}
