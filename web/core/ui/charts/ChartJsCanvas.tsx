import { Chart as ChartJs, registerables } from 'chart.js';
import { Chart, type ChartProps } from 'react-chartjs-2';

ChartJs.register(...registerables);

/** The loaded half of `Chart`; import `Chart` instead. */
export default function ChartJsCanvas(props: ChartProps) {
  return <Chart {...props} />;
}
