import { Chart } from '@/core/ui/charts/Chart';
import styles from './ExamAnalytics.module.css';

export interface AnalyticsChartProps {
  kind: 'bar' | 'line';
  labels: string[];
  dataset: string;
  values: number[];
  /** The y axis title. */
  axisTitle: string;
  min?: number;
  /** The top of the y axis; null lets it follow the data (counts). */
  max?: number | null;
}

const COLOUR = '#4ac098';

/** A bar or line chart of one data set, without a title, its y axis from `min` to `max`. */
export function AnalyticsChart({ kind, labels, dataset, values, axisTitle, min = 0, max = 100 }: AnalyticsChartProps) {
  const data = {
    labels,
    datasets: [{ label: dataset, data: values, backgroundColor: COLOUR, borderColor: COLOUR, tension: 0.2 }],
  };
  const options = {
    responsive: true,
    maintainAspectRatio: false,
    plugins: { title: { display: false, text: '' }, legend: { display: false } },
    scales: {
      y: { min, ...(max === null ? {} : { max }), title: { display: true, text: axisTitle } },
    },
  };
  return (
    <div
      className={styles.chart}
      role="img"
      aria-label={`${dataset}: ${labels.map((l, i) => `${l} ${values[i]}`).join(', ')}`}
    >
      {kind === 'bar' ? (
        <Chart type="bar" data={data} options={options} />
      ) : (
        <Chart type="line" data={data} options={options} />
      )}
    </div>
  );
}
