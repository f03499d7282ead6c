import type { ChartType } from 'chart.js';
import type { ChartProps } from 'react-chartjs-2';
import { lazyPart } from '../kit/lazyPart';

export type { ChartProps };

const ChartJsChart = lazyPart(() => import('./ChartJsCanvas'), 'Loading the chart…');

/**
 * A Chart.js chart (`type`, `data`, `options` as react-chartjs-2 takes them). Chart.js loads with
 * the first chart shown; every chart type and plugin is registered once, there.
 */
export function Chart<T extends ChartType>(props: ChartProps<T>) {
  return <ChartJsChart {...(props as ChartProps)} />;
}
