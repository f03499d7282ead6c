import { useMutation, useQuery } from '@apollo/client';
import { MAX_CLASS_REPS } from '@qen/contract';
import { useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { formatPersonName } from '@/core/format/personName';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GET_CLASS_REPS, SET_CLASS_REPS } from '../api/lessonCheckIn';
import styles from './CheckInPanels.module.css';

export interface ClassRepsPanelProps {
  classSectionId: string;
  students: ReadonlyArray<Record<string, unknown>>;
}

/** Up to three students of the class who confirm in the student app whether each teacher came. */
export function ClassRepsPanel({ classSectionId, students }: ClassRepsPanelProps) {
  const notify = useNotify();
  const reps = useQuery(GET_CLASS_REPS, { variables: { classSection: classSectionId }, fetchPolicy: 'no-cache' });
  const [save, saving] = useMutation(SET_CLASS_REPS);
  const [chosen, setChosen] = useState<string[] | null>(null);

  useEffect(() => {
    if (reps.data) setChosen(reps.data.classReps.map((rep) => rep.id));
  }, [reps.data]);

  const toggle = (id: string, on: boolean) =>
    setChosen((current) => {
      const list = current ?? [];
      if (!on) return list.filter((other) => other !== id);
      return list.length < MAX_CLASS_REPS && !list.includes(id) ? [...list, id] : list;
    });

  const submit = async () => {
    try {
      const answer = await save({ variables: { classSection: classSectionId, students: chosen ?? [] } });
      const saved = answer.data?.setClassReps.classReps ?? [];
      setChosen(saved.map((rep) => rep.id));
      notify('success', 'Class reps saved.');
    } catch (failure) {
      notify('error', errorText(failure, "Couldn't save class reps."));
    }
  };

  let body;
  if (reps.error) body = <p className={kitStyles.error}>{reps.error.message}</p>;
  else if (reps.loading || chosen === null) body = <p>Loading…</p>;
  else if (students.length === 0) body = <p className={kitStyles.hint}>No students in this class yet.</p>;
  else {
    const full = chosen.length >= MAX_CLASS_REPS;
    body = (
      <>
        <div className={styles.students}>
          {students.map((student) => {
            const id = String(student.id);
            const on = chosen.includes(id);
            return (
              <label key={id}>
                <input
                  type="checkbox"
                  checked={on}
                  disabled={saving.loading || (!on && full)}
                  onChange={(event) => toggle(id, event.target.checked)}
                />{' '}
                {formatPersonName(student)}
              </label>
            );
          })}
        </div>
        <div className={styles.row}>
          <KitButton onClick={() => void submit()} disabled={saving.loading}>
            {saving.loading ? 'Saving…' : 'Save class reps'}
          </KitButton>
          <span className={kitStyles.hint}>
            {chosen.length} of {MAX_CLASS_REPS} chosen
          </span>
        </div>
      </>
    );
  }

  return (
    <section className={styles.panel} aria-label="Class reps">
      <h3>Class reps</h3>
      <p className={kitStyles.hint}>
        Up to {MAX_CLASS_REPS} students who confirm in the student app whether each teacher came to the lesson. Their
        answer goes to the school, not the teacher. Choose students you trust, and change them now and then.
      </p>
      {body}
    </section>
  );
}
