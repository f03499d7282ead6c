import { ratingGauge } from '../utils/staffList';

const SIZE = 52;
const STROKE = 4;

/** A ring filled to `pct` percent from the top, the value in its centre. */
export function RatingGauge({ pct }: { pct: number }) {
  const { radius, circumference, dashOffset, color } = ratingGauge(pct, SIZE, STROKE);
  const centre = SIZE / 2;
  return (
    <svg width={SIZE} height={SIZE} viewBox={`0 0 ${SIZE} ${SIZE}`} role="img" aria-label={`${pct}%`}>
      <circle cx={centre} cy={centre} r={radius} fill="none" stroke="#E2E8F0" strokeWidth={STROKE} />
      <circle
        cx={centre}
        cy={centre}
        r={radius}
        fill="none"
        stroke={color}
        strokeWidth={STROKE}
        strokeDasharray={circumference}
        strokeDashoffset={dashOffset}
        strokeLinecap="round"
        transform={`rotate(-90 ${centre} ${centre})`}
      />
      <text
        x="50%"
        y="50%"
        dominantBaseline="central"
        textAnchor="middle"
        fontWeight="700"
        fontSize={SIZE * 0.22}
        fill={color}
      >
        {`${pct}%`}
      </text>
    </svg>
  );
}
