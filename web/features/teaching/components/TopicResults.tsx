import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { formatWholePercent } from '@/core/format/percent';
import { DataNotes } from '@/core/ui/compact/QualityDialog';
import { KitBadge, KitField, KitSelect, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { TOPIC_EVIDENCE, type CoverageRow, type TopicEvidence, type TopicEvidenceList } from '../api/teachingQuality';
import { pairLabel, shownDay, SIGNAL_TONES, TAUGHT_LABELS } from '../utils/teachingQuality';
import { TopicEvidenceDialog } from './TopicEvidenceDialog';
import { UnlinkedQuestionsDialog } from './UnlinkedQuestionsDialog';
import styles from './TeachingQuality.module.css';

/** Per topic of one class and subject: taught, tested, what the class scored and what that suggests. */
export function TopicResults({
  rows,
  pair,
  onPair,
  termId,
  isLead,
}: {
  rows: CoverageRow[];
  pair: CoverageRow | null;
  onPair: (row: CoverageRow | null) => void;
  termId: string | null;
  isLead: boolean;
}) {
  return (
    <>
      <KitField label="Class and subject">
        <KitSelect
          value={pair?.id ?? ''}
          placeholder="Choose a class and subject"
          options={rows.map((row) => [row.id, pairLabel(row)])}
          onChange={(event) => onPair(rows.find((row) => row.id === event.target.value) ?? null)}
        />
      </KitField>
      {pair ? (
        <PairTopics key={pair.id} pair={pair} termId={termId} isLead={isLead} />
      ) : (
        <p>Choose a class and subject to see its topics.</p>
      )}
    </>
  );
}

function PairTopics({ pair, termId, isLead }: { pair: CoverageRow; termId: string | null; isLead: boolean }) {
  const [open, setOpen] = useState<TopicEvidence | null>(null);
  const [linking, setLinking] = useState(false);
  const query = useQuery<{ topicEvidence: TopicEvidenceList }>(TOPIC_EVIDENCE, {
    variables: { termId, classSectionId: pair.classSectionId, subjectId: pair.subjectId },
    fetchPolicy: 'network-only',
  });
  const answer = query.data?.topicEvidence;
  const unlinked = answer?.unlinkedQuestions ?? 0;
  const columns: Array<KitColumn<TopicEvidence>> = [
    {
      head: 'Topic',
      cell: (t) => (
        <div className={styles.stack}>
          <button type="button" className={styles.link} onClick={() => setOpen(t)}>
            {t.title}
          </button>
          <span className={styles.small}>
            {t.weeks.length ? `Week ${t.weeks.join(', ')}` : "Not in this term's scheme"}
          </span>
        </div>
      ),
    },
    {
      head: 'Taught',
      cell: (t) => (
        <div className={styles.stack}>
          <KitBadge tone={TAUGHT_LABELS[t.taught][1]}>{TAUGHT_LABELS[t.taught][0]}</KitBadge>
          {t.taughtOn && <span className={styles.small}>{shownDay(t.taughtOn)}</span>}
        </div>
      ),
    },
    {
      head: 'Tested',
      cell: (t) => (
        <div className={styles.stack}>
          <span>{`${t.questions} ${t.questions === 1 ? 'question' : 'questions'}`}</span>
          <span className={styles.small}>{`${t.studentsAssessed} students`}</span>
        </div>
      ),
    },
    {
      head: 'Class scored',
      cell: (t) => (
        <div className={styles.stack}>
          <span>{formatWholePercent(t.classPercent)}</span>
          {t.thin && <span className={styles.small}>Few marks</span>}
        </div>
      ),
    },
    { head: 'Under half', cell: (t) => (t.studentsAssessed > 0 ? String(t.studentsBelow) : '—') },
    {
      head: 'What the records show',
      cell: (t) => <KitBadge tone={SIGNAL_TONES[t.signal]}>{t.signalLabel}</KitBadge>,
    },
  ];
  return (
    <>
      {answer && <p className={styles.small}>{answer.howWorkedOut}</p>}
      {unlinked > 0 && (
        <div className={styles.row}>
          <KitBadge tone="warn">{`${unlinked} ${unlinked === 1 ? 'question has' : 'questions have'} no topic`}</KitBadge>
          <button type="button" className={styles.link} onClick={() => setLinking(true)}>
            Link them
          </button>
        </div>
      )}
      <KitTable
        columns={columns}
        rows={answer?.topics}
        rowKey="topicId"
        state={{ loading: query.loading, error: query.error }}
        empty="No topic is planned or tested for this class and subject this term."
      />
      <DataNotes items={answer?.dataNotes} />
      {open && (
        <TopicEvidenceDialog pair={pair} termId={termId} topic={open} isLead={isLead} onClose={() => setOpen(null)} />
      )}
      {linking && (
        <UnlinkedQuestionsDialog
          pair={pair}
          termId={termId}
          onClose={() => {
            setLinking(false);
            void query.refetch().catch(() => undefined);
          }}
        />
      )}
    </>
  );
}
