import { useMutation, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useNotify } from '@/core/ui/kit/useNotify';
import { SCHOOL_GRADE_LEVELS, SET_SCHOOL_GRADE_LEVELS, type SchoolGradeLevel } from '../api/gradeLevels';
import styles from './GradeLevelsSettings.module.css';

const LEVELS = Array.from({ length: 13 }, (_, level) => level);
/** The select's value for "use the level worked out from the class name". */
const AUTOMATIC = 'auto';

export function gradeLevelLabel(level: number): string {
  return level <= 0 ? 'Early years' : `Grade ${level}`;
}

function initialChoice(row: SchoolGradeLevel): string {
  return row.corrected ? String(row.gradeLevel) : AUTOMATIC;
}

/** The administrator's mapping of each class level to a common grade level. */
export function GradeLevelsSettings() {
  const notify = useNotify();
  const { data, loading, error, refetch } = useQuery(SCHOOL_GRADE_LEVELS, { fetchPolicy: 'network-only' });
  const [setLevels, { loading: saving }] = useMutation(SET_SCHOOL_GRADE_LEVELS);
  const rows = data?.schoolGradeLevels;
  const [choices, setChoices] = useState<string[]>([]);

  // New answers from the server replace whatever was picked before.
  useEffect(() => setChoices((rows ?? []).map(initialChoice)), [rows]);

  const save = async () => {
    try {
      await setLevels({ variables: { levels: choices.map((c) => (c === AUTOMATIC ? null : Number(c))) } });
      await refetch();
      notify('success', 'Grade levels saved.');
    } catch (failure) {
      notify('error', failure instanceof Error && failure.message ? failure.message : 'Failed to save grade levels.');
    }
  };

  let body;
  if (error) body = <p className={styles.problem}>Couldn&apos;t load your classes: {error.message}</p>;
  else if (loading && !rows) body = <p>Loading…</p>;
  else if (!rows || rows.length === 0) body = <p>Your school has no classes set up yet.</p>;
  else {
    body = (
      <>
        <table className={styles.table}>
          <thead>
            <tr>
              <th scope="col">Class</th>
              <th scope="col">Grade level</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row, i) => (
              <tr key={row.index}>
                <td>{row.className}</td>
                <td>
                  <select
                    aria-label={`Grade level of ${row.className}`}
                    value={choices[i] ?? AUTOMATIC}
                    disabled={saving}
                    onChange={(event) => {
                      const value = event.target.value;
                      setChoices((current) => current.map((c, at) => (at === i ? value : c)));
                    }}
                  >
                    <option value={AUTOMATIC}>Automatic ({gradeLevelLabel(row.automatic)})</option>
                    {LEVELS.map((level) => (
                      <option key={level} value={String(level)}>
                        {gradeLevelLabel(level)}
                      </option>
                    ))}
                  </select>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
        <button type="button" className={styles.save} disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save grade levels'}
        </button>
      </>
    );
  }

  return (
    <section className={styles.panel}>
      <h3>Grade levels</h3>
      <p className={styles.intro}>
        Schools name their classes differently, so each class also has a common grade level: Grade 1 is a child&apos;s
        first year of primary school. It decides which Learning Centre content students see first and how hard their
        games are. It is worked out from your class names; change any class that looks wrong.
      </p>
      {body}
    </section>
  );
}
