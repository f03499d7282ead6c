import { useMemo, useRef } from 'react';
import { titleCase } from '@/core/format/textCase';
import { Chart } from '@/core/ui/charts/Chart';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { axisMax, frequentlyMissed, optionBars, randomColour, type QuestionSetStats } from '../utils/questionReview';
import styles from './QuestionReview.module.css';

const barOptions = (max: number) => ({
  responsive: true,
  plugins: { legend: { display: false } },
  scales: { y: { min: 0, max, ticks: { precision: 0 } } },
});

/** The set's results: four figures, the score distribution, the questions most missed, and each question's answers. */
export function QuestionStats({ stats }: { stats: QuestionSetStats }) {
  const colour = useMemo(() => randomColour(), []);
  const blocks = useRef<Array<HTMLElement | null>>([]);
  const percent = (value: number | undefined) => (value === undefined ? '' : `${value}%`);
  const distribution = stats.percentageCount.map((e) => e.count);
  const figures: Array<[string, string]> = [
    ['Lowest', `${titleCase(stats.minScoreStudent)} ${percent(stats.min)}`],
    ['Highest', `${titleCase(stats.maxScoreStudent)} ${percent(stats.max)}`],
    ['Average', percent(stats.average)],
    ['Range', stats.min === undefined ? '' : `${stats.min}% - ${stats.max}%`],
  ];
  const choiceTypes = new Set(['MCQ', 'TRUE_FALSE']);
  return (
    <div data-testid="question-stats">
      <dl className={styles.figures}>
        {figures.map(([label, value]) => (
          <div key={label} className={styles.card}>
            <dt className={styles.muted}>{label}</dt>
            <dd data-testid={`figure-${label}`}>{value}</dd>
          </div>
        ))}
      </dl>
      <h3>Percentage Distrubution</h3>
      <Chart
        type="bar"
        aria-label="Percentage distribution"
        data={{
          labels: stats.percentageCount.map((e) => e.percentage),
          datasets: [{ label: 'Score Distribution', data: distribution, backgroundColor: colour }],
        }}
        options={barOptions(axisMax(distribution))}
      />
      <h3>Frequently missed questions</h3>
      <ol className={styles.list}>
        {frequentlyMissed(stats).map(({ entry, position }) => (
          <li key={`${entry.sectionId}-${entry.questionId}`}>
            <button type="button" className={styles.sectionHead} onClick={() => blocks.current[position - 1]?.focus()}>
              Question {position} · Correct responses {entry.noOfCorrectAnswers}/{entry.responses.length}
            </button>
            <RenderHTML text={entry.question} />
          </li>
        ))}
      </ol>
      <h3>All questions</h3>
      {stats.responses.map((entry, i) => {
        const bars = optionBars(entry);
        return (
          <section
            key={`${entry.sectionId}-${entry.questionId}`}
            tabIndex={-1}
            ref={(node) => {
              blocks.current[i] = node;
            }}
            className={styles.question}
          >
            <strong>Question {i + 1}</strong>{' '}
            <span>
              {entry.noOfCorrectAnswers}/{entry.responses.length} Correct responses
            </span>
            <RenderHTML text={entry.question} />
            {choiceTypes.has(entry.questionType) ? (
              <Chart
                type="bar"
                aria-label={`Responses to question ${i + 1}`}
                data={{
                  labels: bars.map((b) => b.label),
                  datasets: [
                    { label: 'Responses', data: bars.map((b) => b.count), backgroundColor: bars.map((b) => b.color) },
                  ],
                }}
                options={barOptions(axisMax(bars.map((b) => b.count)))}
              />
            ) : (
              <p className={styles.muted}>No chart available for this question type</p>
            )}
          </section>
        );
      })}
    </div>
  );
}
