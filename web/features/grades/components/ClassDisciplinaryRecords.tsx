import { useState } from 'react';
import { Header } from '@/core/ui/lists/Header';
import { useTeacherClass } from '@/features/structure';
import { useTeacherTerms } from '../hooks/useTeacherTerms';
import { refIdOf } from '../utils/midTermReport';
import { DisciplinaryRecordsView } from './DisciplinaryRecordsView';
import { TermSelect, ViewNotice, ViewOnlyNote } from './ReadOnlyReports';
import styles from './ReadOnlyReports.module.css';

/** The class page's "Disciplinary Records" tab: the class's records of the chosen term, to read. */
export function ClassDisciplinaryRecords() {
  const context = useTeacherClass();
  const { classSection } = context;
  const { terms } = useTeacherTerms(context.term);
  // Follows the class's term until the user picks one; then the choice stays, "All terms" included.
  const [picked, setPicked] = useState<{ id: string | null } | null>(null);
  const termId = picked ? picked.id : refIdOf(context.term);
  const term = terms.find((t) => t.id === termId) ?? null;
  return (
    <div className={styles.section}>
      <Header
        title="Disciplinary Records"
        clxName={String(classSection?.class?.name ?? '')}
        classSection={String(classSection?.section ?? '')}
        term={{ name: term?.name ?? (termId ? null : 'All terms') }}
        isOnline={context.isOnline}
      />
      <div className={styles.toolbar}>
        <TermSelect terms={terms} value={termId} onChange={(id) => setPicked({ id })} />
        <ViewOnlyNote />
      </div>
      {classSection?.id ? (
        <DisciplinaryRecordsView classId={classSection.id} termId={termId} />
      ) : (
        <ViewNotice>Loading your class…</ViewNotice>
      )}
    </div>
  );
}
