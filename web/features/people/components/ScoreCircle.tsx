import type { ScoreCircle as Circle } from '../utils/studentList';
import { SCORE_TRACK } from '../utils/studentList';

export interface RingProps {
  circle: Circle;
  size: number;
  stroke?: number;
}

/** A ring filled clockwise from the top by the circle's share, its text in the centre. */
export function Ring({ circle, size, stroke = 4 }: RingProps) {
  const { radius, circumference, dashOffset, color, text, arc } = circle;
  const centre = size / 2;
  return (
    <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} role="img" aria-label={text}>
      <circle cx={centre} cy={centre} r={radius} fill="none" stroke={SCORE_TRACK} strokeWidth={stroke} />
      {arc && (
        <circle
          cx={centre}
          cy={centre}
          r={radius}
          fill="none"
          stroke={color}
          strokeWidth={stroke}
          strokeDasharray={circumference}
          strokeDashoffset={dashOffset}
          strokeLinecap="round"
          transform={`rotate(-90 ${centre} ${centre})`}
        />
      )}
      <text
        x="50%"
        y="50%"
        dominantBaseline="central"
        textAnchor="middle"
        fontWeight="700"
        fontSize={size * 0.22}
        fill={color}
      >
        {text}
      </text>
    </svg>
  );
}
