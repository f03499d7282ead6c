import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { toDateInputValue, todayDateValue, toNoonUtc } from '@/core/format/dateInput';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { KitButton, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { QualityDialog } from '@/core/ui/compact/QualityDialog';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import {
  OBSERVATION_RUBRIC,
  SAVE_LESSON_OBSERVATION,
  SHARE_LESSON_OBSERVATION,
  type LessonObservation,
  type ObservationRubric,
} from '../api/qualityObservations';
import { useQualityPeople } from '../hooks/useQualityPeople';
import type { CoverageRow } from '../api/teachingQuality';
import { nextLevel } from '../utils/teachingQuality';
import styles from './TeachingQuality.module.css';

interface Criterion {
  key: string;
  label: string;
  description: string | null;
}

/** Each value once, in the order first met, with its label. */
function uniqueOptions(rows: CoverageRow[], id: (r: CoverageRow) => string, label: (r: CoverageRow) => string) {
  const seen = new Map<string, string>();
  for (const row of rows) if (!seen.has(id(row))) seen.set(id(row), label(row));
  return [...seen.entries()];
}

/** A lead's observation of one lesson, written against the rubric, saved as a draft or shared. */
export function ObservationForm({
  observation,
  rows,
  onClose,
  onSaved,
}: {
  observation: LessonObservation | null;
  rows: CoverageRow[];
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const people = useQualityPeople();
  const rubric = useQuery<{ observationRubric: ObservationRubric }>(OBSERVATION_RUBRIC, {
    fetchPolicy: 'network-only',
    skip: observation !== null,
  });
  const levels = observation ? observation.levels : (rubric.data?.observationRubric.levels ?? []);
  const criteria: Criterion[] = observation ? observation.ratings : (rubric.data?.observationRubric.criteria ?? []);
  const [teacherId, setTeacherId] = useState(observation?.teacherId ?? '');
  const [day, setDay] = useState(toDateInputValue(observation?.date) || todayDateValue());
  const [sectionId, setSectionId] = useState(observation?.classSectionId ?? '');
  const [subjectId, setSubjectId] = useState(observation?.subjectId ?? '');
  const [topicText, setTopicText] = useState(observation?.topicText ?? '');
  const [ratings, setRatings] = useState<Record<string, { level: number | null; note: string }>>(() =>
    Object.fromEntries((observation?.ratings ?? []).map((r) => [r.key, { level: r.level, note: r.note ?? '' }])),
  );
  const [strengths, setStrengths] = useState(observation?.strengths ?? '');
  const [toDevelop, setToDevelop] = useState(observation?.toDevelop ?? '');
  const [summary, setSummary] = useState(observation?.summary ?? '');
  const [busy, setBusy] = useState(false);

  const rating = (key: string) => ratings[key] ?? { level: null, note: '' };
  const setRating = (key: string, change: Partial<{ level: number | null; note: string }>) =>
    setRatings((all) => ({ ...all, [key]: { ...rating(key), ...change } }));

  const save = async (share: boolean) => {
    const input = {
      ...(observation ? { id: observation.id } : {}),
      teacherId,
      classSectionId: sectionId || null,
      subjectId: subjectId || null,
      date: toNoonUtc(day),
      topicText,
      strengths,
      toDevelop,
      summary,
      ratings: criteria.map((c) => ({ key: c.key, level: rating(c.key).level, note: rating(c.key).note })),
    };
    setBusy(true);
    const data = await run<{ saveLessonObservation: LessonObservation }>(
      client.mutate({ mutation: SAVE_LESSON_OBSERVATION, variables: { input } }),
      share ? undefined : 'Draft saved',
    );
    const saved = data && 'saveLessonObservation' in data ? data.saveLessonObservation : null;
    if (saved && share) {
      const sure = await confirmDialog(
        "Share this with the teacher? They will see everything written here, and it can't be changed afterwards.",
        { confirmLabel: 'Share' },
      );
      if (sure) {
        await run(
          client.mutate({ mutation: SHARE_LESSON_OBSERVATION, variables: { id: saved.id } }),
          'Shared with the teacher',
        );
      }
    }
    setBusy(false);
    if (saved) onSaved();
  };

  const teachers = people.filter((p) => p.isTeacher);
  const blocked = busy || !teacherId;
  const first = levels[0];
  return (
    <QualityDialog
      title={observation ? 'Edit observation' : 'New observation'}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" disabled={blocked} onClick={() => void save(false)}>
            Save draft
          </KitButton>
          <KitButton disabled={blocked} onClick={() => void save(true)}>
            Save and share
          </KitButton>
        </>
      }
    >
      <p>
        Write what you saw in this lesson. The draft is yours alone until you share it; after that the teacher sees all
        of it and can reply.
      </p>
      <KitField label="Teacher">
        <KitSelect
          value={teacherId}
          placeholder="Choose a teacher"
          options={teachers.map((p) => [p.id, p.name])}
          onChange={(e) => setTeacherId(e.target.value)}
        />
      </KitField>
      <KitField label="Date of the lesson">
        <KitInput type="date" max={todayDateValue()} value={day} onChange={(e) => setDay(e.target.value)} />
      </KitField>
      <KitField label="Class">
        <KitSelect
          value={sectionId}
          placeholder="Not set"
          options={uniqueOptions(
            rows,
            (r) => r.classSectionId,
            (r) => r.classLabel,
          )}
          onChange={(e) => setSectionId(e.target.value)}
        />
      </KitField>
      <KitField label="Subject">
        <KitSelect
          value={subjectId}
          placeholder="Not set"
          options={uniqueOptions(
            rows,
            (r) => r.subjectId,
            (r) => r.subjectName,
          )}
          onChange={(e) => setSubjectId(e.target.value)}
        />
      </KitField>
      <KitField label="What the lesson was about">
        <KitInput value={topicText} onChange={(e) => setTopicText(e.target.value)} />
      </KitField>
      <h3 className={styles.section}>What you saw</h3>
      <p className={styles.small}>
        {`Choose a level only for what this lesson showed. "${first ?? ''}" is not a low mark: one lesson rarely shows everything.`}
      </p>
      {criteria.map((c) => (
        <div key={c.key} className={styles.stack} role="group" aria-label={c.label}>
          <strong>{c.label}</strong>
          {c.description && <span className={styles.small}>{c.description}</span>}
          <div className={styles.levels}>
            {levels.map((level, index) => (
              <KitButton
                key={level}
                kind={rating(c.key).level === index ? 'primary' : 'ghost'}
                aria-pressed={rating(c.key).level === index}
                onClick={() => setRating(c.key, { level: nextLevel(rating(c.key).level, index) })}
              >
                {level}
              </KitButton>
            ))}
          </div>
          <KitTextArea
            rows={2}
            placeholder="What you saw"
            aria-label={`What you saw: ${c.label}`}
            value={rating(c.key).note}
            onChange={(e) => setRating(c.key, { note: e.target.value })}
          />
        </div>
      ))}
      <h3 className={styles.section}>What went well</h3>
      <RichTextEditor state={strengths} onChange={setStrengths} label="What went well" placeholder="What went well" />
      <h3 className={styles.section}>What to try next</h3>
      <RichTextEditor state={toDevelop} onChange={setToDevelop} label="What to try next" placeholder="Ideas to try" />
      <h3 className={styles.section}>Summary</h3>
      <RichTextEditor state={summary} onChange={setSummary} label="Summary" placeholder="In a few lines" />
    </QualityDialog>
  );
}
