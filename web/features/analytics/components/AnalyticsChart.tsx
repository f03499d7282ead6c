import type { AnalyticsChart as ChartRecord } from '@/core/data/analytics/schoolAnalytics';
import { Chart } from '@/core/ui/charts/Chart';
import {
  chartData,
  chartHeight,
  chartOptions,
  chartValue,
  doughnutSlices,
  isHorizontal,
  sliceShare,
} from '../utils/chartOptions';
import styles from './Analytics.module.css';

/** A section's bar, line or doughnut chart in a captioned figure. */
export function AnalyticsChart({ chart }: { chart: ChartRecord }) {
  const height = chartHeight(chart);
  const wide = isHorizontal(chart);
  const canvas = (
    <div
      style={{ height, position: 'relative' }}
      className={chart.type === 'doughnut' ? styles.doughnutCanvas : undefined}
    >
      <Chart type={chart.type} data={chartData(chart) as never} options={chartOptions(chart) as never} />
    </div>
  );
  if (chart.type === 'doughnut') {
    const slices = doughnutSlices(chart);
    return (
      <figure className={styles.chart} data-chart={chart.title}>
        <figcaption>{chart.title}</figcaption>
        <div className={styles.doughnut}>
          {canvas}
          <ul className={styles.legend}>
            {slices.map((slice) => (
              <li key={slice.label}>
                <span className={styles.swatch} style={{ background: slice.colour }} />
                {slice.label}: {chartValue(slice.value, chart.percent)}
                {sliceShare(slice, slices)}
              </li>
            ))}
          </ul>
        </div>
      </figure>
    );
  }
  return (
    <figure className={`${styles.chart} ${wide ? styles.wide : ''}`} data-chart={chart.title}>
      <figcaption>{chart.title}</figcaption>
      {canvas}
    </figure>
  );
}
