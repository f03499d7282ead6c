import { KitModal } from '@/core/ui/compact/kit';
import { usePaperQuality } from '../hooks/usePaperQuality';
import { formatDiscrimination, formatFacility } from '../utils/assessmentQuality';
import { PaperQualitySummary } from './PaperQualitySummary';
import { QualityFindingList } from './QualityFindingList';
import styles from './QuestionBank.module.css';

const NOTHING_TO_CHECK = 'Nothing to check on this paper.';

/** The "Check paper" dialog: findings, topics and how each question worked. */
export function PaperCheckReport({ paperId, onClose }: { paperId: string; onClose: () => void }) {
  const { report, error, refetch } = usePaperQuality(paperId);
  return (
    <KitModal title={report ? `Check paper: ${report.label}` : 'Check paper'} onClose={onClose}>
      {error ? (
        <p role="alert">{error}</p>
      ) : !report ? (
        <p>Checking the paper…</p>
      ) : (
        <>
          <PaperQualitySummary report={report} />
          <h3>Findings</h3>
          <QualityFindingList findings={report.findings} onChanged={refetch} empty={NOTHING_TO_CHECK} />
          {report.topics.length > 0 && (
            <>
              <h3>Topics</h3>
              <table className={styles.table}>
                <thead>
                  <tr>
                    <th>Topic</th>
                    <th>In the scheme</th>
                    <th>Marks</th>
                    <th>Questions</th>
                  </tr>
                </thead>
                <tbody>
                  {report.topics.map((topic) => (
                    <tr key={topic.topicId}>
                      <td>{topic.title}</td>
                      <td>{topic.planned ? 'Yes' : 'No'}</td>
                      <td>{topic.marks ?? '—'}</td>
                      <td>{topic.questions.length > 0 ? topic.questions.join(', ') : '—'}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </>
          )}
          {report.items.length > 0 && (
            <>
              <h3>How each question worked ({report.candidates} scripts)</h3>
              <p className={styles.findingDetail}>
                Scored: the share of the marks students got. Spread: how much better students who did well on the rest
                of the paper did on this question (above 0 is expected).
              </p>
              <table className={styles.table}>
                <thead>
                  <tr>
                    <th>#</th>
                    <th>Question</th>
                    <th>Answered</th>
                    <th>Scored</th>
                    <th>Spread</th>
                    <th>Choices</th>
                  </tr>
                </thead>
                <tbody>
                  {report.items.map((item) => (
                    <tr key={item.questionId}>
                      <td>{item.number}</td>
                      <td>{item.text}</td>
                      <td>{item.answered}</td>
                      <td>{formatFacility(item.facility)}</td>
                      <td>{formatDiscrimination(item.discrimination)}</td>
                      <td>
                        {item.options.length > 0
                          ? item.options.map((o) => `${o.isKey ? '✓ ' : ''}${o.text ?? ''}: ${o.count}`).join(' · ')
                          : '—'}
                      </td>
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
