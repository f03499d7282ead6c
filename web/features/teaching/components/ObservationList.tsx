import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTable, KitToolbar, type KitColumn } from '@/core/ui/compact/kit';
import { confirmDelete, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { DELETE_LESSON_OBSERVATION, LESSON_OBSERVATIONS, type LessonObservation } from '../api/qualityObservations';
import type { CoverageRow } from '../api/teachingQuality';
import { dotJoin, observationBadge, shownDay } from '../utils/teachingQuality';
import { ObservationForm } from './ObservationForm';
import { ObservationView } from './ObservationView';
import styles from './TeachingQuality.module.css';

/** The observations the user may see: a lead's own drafts and shared ones, or those shared about the user. */
export function ObservationList({ isLead, rows }: { isLead: boolean; rows: CoverageRow[] }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [viewing, setViewing] = useState<string | null>(null);
  const [editing, setEditing] = useState<LessonObservation | 'new' | null>(null);
  const query = useQuery<{ lessonObservations: LessonObservation[] }>(LESSON_OBSERVATIONS, {
    fetchPolicy: 'network-only',
  });
  const list = query.data?.lessonObservations ?? [];
  const refetch = () => void query.refetch().catch(() => undefined);
  const remove = async (o: LessonObservation) => {
    if (!(await confirmDelete('Delete this draft?'))) return;
    const done = await run(
      client.mutate({ mutation: DELETE_LESSON_OBSERVATION, variables: { id: o.id } }),
      'Draft deleted',
    );
    if (done) refetch();
  };
  const columns: Array<KitColumn<LessonObservation>> = [
    { head: 'Lesson', cell: (o) => shownDay(o.date) },
    {
      head: 'Teacher',
      cell: (o) => (
        <div className={styles.stack}>
          {o.aboutMe ? <span>You</span> : <strong>{o.teacherName}</strong>}
          <span className={styles.small}>{dotJoin(o.classLabel, o.subjectName, o.topicText)}</span>
        </div>
      ),
    },
    { head: 'Observed by', cell: (o) => o.observerName },
    {
      head: 'Status',
      cell: (o) => {
        const [label, tone] = observationBadge(o);
        return <KitBadge tone={tone}>{label}</KitBadge>;
      },
    },
    {
      head: 'Actions',
      cell: (o) => (
        <div className={styles.row}>
          <KitButton kind="ghost" onClick={() => setViewing(o.id)}>
            Open
          </KitButton>
          {o.canEdit && (
            <KitButton kind="ghost" onClick={() => setEditing(o)}>
              Edit
            </KitButton>
          )}
          {o.canDelete && (
            <KitButton kind="danger" onClick={() => void remove(o)}>
              Delete
            </KitButton>
          )}
        </div>
      ),
    },
  ];
  const open = list.find((o) => o.id === viewing);
  return (
    <>
      {isLead && (
        <KitToolbar>
          <KitButton onClick={() => setEditing('new')}>New observation</KitButton>
        </KitToolbar>
      )}
      <KitTable
        columns={columns}
        rows={list}
        state={{ loading: query.loading, error: query.error }}
        empty={isLead ? 'No observations yet.' : 'No observation of your lessons has been shared with you.'}
      />
      {open && (
        <ObservationView observation={open} isLead={isLead} onClose={() => setViewing(null)} onChanged={refetch} />
      )}
      {editing && (
        <ObservationForm
          observation={editing === 'new' ? null : editing}
          rows={rows}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            refetch();
          }}
        />
      )}
    </>
  );
}
