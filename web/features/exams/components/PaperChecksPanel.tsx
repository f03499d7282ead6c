import { useState } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { usePaperQuality } from '../hooks/usePaperQuality';
import { PaperCheckReport } from './PaperCheckReport';
import { PaperQualitySummary } from './PaperQualitySummary';
import { QualityFindingList } from './QualityFindingList';
import styles from './QuestionBank.module.css';

/** The compact paper checks of a set's preview page; the checks need the server, so it hides offline. */
export function PaperChecksPanel({ paperId }: { paperId?: string | null }) {
  const online = useOnlineStatus();
  if (!paperId || !online) return null;
  return <OnlinePaperChecks paperId={paperId} />;
}

function OnlinePaperChecks({ paperId }: { paperId: string }) {
  const { report, error, refetch } = usePaperQuality(paperId);
  const [open, setOpen] = useState(false);
  return (
    <section className={styles.panel} aria-label="Paper checks">
      <div className={styles.panelHead}>
        <h3>Paper checks</h3>
        {report && (
          <KitButton kind="ghost" onClick={() => setOpen(true)}>
            Full report
          </KitButton>
        )}
      </div>
      {error ? (
        <p role="alert">{error}</p>
      ) : !report ? (
        <p>Checking the paper…</p>
      ) : (
        <>
          <PaperQualitySummary report={report} />
          <QualityFindingList findings={report.findings} onChanged={refetch} empty="Nothing to check on this paper." />
        </>
      )}
      {open && <PaperCheckReport paperId={paperId} onClose={() => setOpen(false)} />}
    </section>
  );
}
