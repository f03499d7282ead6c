import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitModal } from '@/core/ui/compact/kit';
import { FindingsList } from '@/features/exams';
import { RESULTS_QUALITY, type ResultsQualityAnswer } from '../api/reportChecks';
import styles from './ReportAdmin.module.css';

/** The server's check of one class's results for a term: badges, findings and the class averages. */
export function CheckResultsDialog({
  classSectionId,
  termId,
  classLabel,
  termName,
  onClose,
}: {
  classSectionId: string;
  termId: string;
  classLabel: string;
  termName: string;
  onClose: () => void;
}) {
  const client = useApolloClient();
  const [answer, setAnswer] = useState<ResultsQualityAnswer | null>(null);
  const [error, setError] = useState<string | null>(null);

  const check = useCallback(async () => {
    try {
      const result = await client.query({
        query: RESULTS_QUALITY,
        variables: { term: termId, classSection: classSectionId },
        fetchPolicy: 'no-cache',
      });
      if (result.errors?.length) throw new Error(result.errors[0].message);
      setAnswer(result.data.resultsQuality);
      setError(null);
    } catch (failure) {
      setError(errorText(failure, 'Could not check the results.'));
    }
  }, [client, classSectionId, termId]);
  useEffect(() => void check(), [check]);

  return (
    <KitModal title={`Check results: ${classLabel} · ${termName}`} onClose={onClose}>
      {error ? (
        <p>{error}</p>
      ) : !answer ? (
        <p>Checking the results…</p>
      ) : (
        <>
          <div className={styles.actions}>
            <KitBadge tone={answer.blocking > 0 ? 'bad' : 'ok'}>{answer.blocking} need a reason</KitBadge>
            <KitBadge tone={answer.warnings > 0 ? 'warn' : 'muted'}>{answer.warnings} to check</KitBadge>
            <KitBadge>{answer.students} students</KitBadge>
          </div>
          {answer.note && <p className={styles.muted}>{answer.note}</p>}
          {answer.blocking > 0 && (
            <p>
              A report whose student has a problem marked &quot;Needs a reason&quot; asks for one when it is published.
            </p>
          )}
          <h3>Findings</h3>
          <FindingsList
            findings={answer.findings}
            onChanged={() => void check()}
            empty="Nothing to check in these results."
          />
          {answer.subjects.length > 0 && (
            <>
              <h3>Class averages</h3>
              <table className={styles.table} aria-label="Class averages">
                <thead>
                  <tr>
                    <th>Subject</th>
                    <th>Average</th>
                    <th>Students</th>
                  </tr>
                </thead>
                <tbody>
                  {answer.subjects.map((s) => (
                    <tr key={s.subjectId}>
                      <td>{s.name}</td>
                      <td>{s.average === null ? '—' : `${s.average}%`}</td>
                      <td>{s.students}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </>
          )}
        </>
      )}
    </KitModal>
  );
}
