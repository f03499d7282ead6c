import { ratingGauge } from '../utils/staffList';
import { Ring } from './ScoreCircle';

const SIZE = 52;
const STROKE = 4;

/** A ring filled to `pct` percent from the top, the value in its centre. */
export function RatingGauge({ pct }: { pct: number }) {
  const gauge = ratingGauge(pct, SIZE, STROKE);
  return <Ring circle={{ ...gauge, text: `${pct}%`, arc: true }} size={SIZE} stroke={STROKE} />;
}
