export interface AttendanceRingProps {
  /** 0 to 100. */
  percent: number;
  size?: number;
  label?: string;
}

/** Green from 80 %, amber from 60 %, red below. */
export const ringColour = (percent: number) => (percent >= 80 ? '#059669' : percent >= 60 ? '#D97706' : '#DC2626');

/** A ring filled clockwise from the top to the percentage, the figure in its centre. */
export function AttendanceRing({ percent, size = 48, label }: AttendanceRingProps) {
  const stroke = 4;
  const radius = (size - stroke) / 2;
  const circumference = 2 * Math.PI * radius;
  const shown = Math.max(0, Math.min(100, percent));
  return (
    <svg width={size} height={size} role="img" aria-label={`${label ? `${label} ` : ''}${percent}%`}>
      <circle cx={size / 2} cy={size / 2} r={radius} fill="none" stroke="#E2E8F0" strokeWidth={stroke} />
      <circle
        cx={size / 2}
        cy={size / 2}
        r={radius}
        fill="none"
        stroke={ringColour(percent)}
        strokeWidth={stroke}
        strokeDasharray={`${(circumference * shown) / 100} ${circumference}`}
        transform={`rotate(-90 ${size / 2} ${size / 2})`}
      />
      <text x="50%" y="50%" dominantBaseline="central" textAnchor="middle" fontSize={size * 0.24}>
        {percent}%
      </text>
    </svg>
  );
}
