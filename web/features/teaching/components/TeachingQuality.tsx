import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitPage, KitSelect, KitTabs } from '@/core/ui/compact/kit';
import {
  MY_TEACHING_QUALITY_ACCESS,
  TEACHING_COVERAGE,
  type CoverageRow,
  type TeachingCoverage,
  type TeachingQualityAccess,
} from '../api/teachingQuality';
import { sessionOptions, termOfSession, termOptionLabel } from '../utils/teachingQuality';
import { CoverageTable } from './CoverageTable';
import { FollowUps } from './FollowUps';
import { ObservationList } from './ObservationList';
import { ObservationRubricEditor } from './ObservationRubricEditor';
import { TopicResults } from './TopicResults';
import styles from './TeachingQuality.module.css';

const TITLE = 'Teaching and Learning Quality';
const HINT =
  'What was planned, what was taught, what was tested and what students showed they understood, class by class. Needs an internet connection.';
const NO_ACCESS = "This is for teachers and for staff your school's admin has asked to look after academic quality.";

type Tab = 'coverage' | 'topics' | 'observations' | 'followUps' | 'rubric';

/** The teaching-quality page of the administrator, every teacher and the staff who look after academic quality. */
export function TeachingQuality() {
  const access = useQuery<{ myTeachingQualityAccess: TeachingQualityAccess }>(MY_TEACHING_QUALITY_ACCESS, {
    fetchPolicy: 'network-only',
  });
  const mine = access.data?.myTeachingQualityAccess;
  if (access.error) {
    return (
      <KitPage title={TITLE} hint={HINT}>
        <p role="alert">{access.error.message}</p>
      </KitPage>
    );
  }
  if (!mine) {
    return (
      <KitPage title={TITLE} hint={HINT}>
        <p>Loading…</p>
      </KitPage>
    );
  }
  if (!mine.canOpen) {
    return (
      <KitPage title={TITLE} hint={HINT}>
        <p>{NO_ACCESS}</p>
      </KitPage>
    );
  }
  return <QualityTabs isLead={mine.isLead} />;
}

function QualityTabs({ isLead }: { isLead: boolean }) {
  const [tab, setTab] = useState<Tab>('coverage');
  const [chosenTerm, setChosenTerm] = useState<string | null>(null);
  const [pair, setPair] = useState<CoverageRow | null>(null);
  const coverage = useQuery<{ teachingCoverage: TeachingCoverage }>(TEACHING_COVERAGE, {
    variables: { termId: chosenTerm },
    fetchPolicy: 'network-only',
  });
  // While another term loads, the last answer keeps the term choice in place.
  const answer = (coverage.data ?? coverage.previousData)?.teachingCoverage ?? null;
  const termId = chosenTerm ?? answer?.termId ?? null;
  const terms = answer?.terms ?? [];
  const shownTerm = terms.find((t) => t.id === termId);
  const chooseTerm = (id: string | null) => {
    setChosenTerm(id);
    setPair(null);
  };

  const header =
    terms.length > 0 ? (
      <div className={styles.termChoice}>
        <KitField label="Session">
          <KitSelect
            value={shownTerm?.sessionId ?? ''}
            options={sessionOptions(terms)}
            onChange={(event) => chooseTerm(termOfSession(terms, event.target.value)?.id ?? null)}
          />
        </KitField>
        <KitField label="Term">
          <KitSelect
            value={termId ?? ''}
            options={terms.filter((t) => t.sessionId === shownTerm?.sessionId).map((t) => [t.id, termOptionLabel(t)])}
            onChange={(event) => chooseTerm(event.target.value || null)}
          />
        </KitField>
      </div>
    ) : undefined;

  const tabs: Array<readonly [Tab, string]> = [
    ['coverage', 'Coverage'],
    ['topics', 'Results by topic'],
    ['observations', isLead ? 'Observations' : 'Observations of my lessons'],
    ['followUps', 'Follow-ups'],
    ...(isLead ? [['rubric', 'Observation rubric'] as const] : []),
  ];
  const rows = answer?.rows ?? [];
  return (
    <KitPage title={TITLE} hint={HINT} actions={header}>
      <KitTabs tabs={tabs} value={tab} onChange={setTab} />
      {tab === 'coverage' && (
        <CoverageTable
          coverage={answer}
          state={{ loading: coverage.loading, error: coverage.error }}
          termId={termId}
          onChanged={() => void coverage.refetch().catch(() => undefined)}
          onOpenTopics={(row) => {
            setPair(row);
            setTab('topics');
          }}
        />
      )}
      {tab === 'topics' && <TopicResults rows={rows} pair={pair} onPair={setPair} termId={termId} isLead={isLead} />}
      {tab === 'observations' && <ObservationList isLead={isLead} rows={rows} />}
      {tab === 'followUps' && <FollowUps isLead={isLead} />}
      {tab === 'rubric' && isLead && <ObservationRubricEditor />}
    </KitPage>
  );
}
