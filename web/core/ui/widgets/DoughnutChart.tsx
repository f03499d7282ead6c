import { Cell, Pie, PieChart, ResponsiveContainer } from 'recharts';
import styles from './DoughnutChart.module.css';

/** One segment; its name keys its legend row, so names are unique within a chart. */
export interface ChartItem {
  name: string;
  value: number;
}

export interface DoughnutChartProps {
  data: readonly ChartItem[];
  className?: string;
  label?: string;
  /** Shown in the centre instead of the sum of the values, unless 0. */
  total?: number;
}

const COLOUR_COUNT = 16_777_215;

function randomColour(): string {
  return `#${Math.floor(Math.random() * COLOUR_COUNT)
    .toString(16)
    .padStart(6, '0')}`;
}

/**
 * One colour per item, drawn afresh for every drawing: a colour already taken is drawn once more, and a
 * third draw is kept as it comes. Colours carry no meaning; the legend says which is which.
 */
export function drawChartColours(count: number, draw: () => string = randomColour): string[] {
  const colours: string[] = [];
  for (let i = 0; i < count; i++) {
    let colour = draw();
    if (colours.includes(colour)) colour = draw();
    if (colours.includes(colour)) colour = draw();
    colours.push(colour);
  }
  return colours;
}

// jsdom and the first drawing have no measured size yet; the container measures its parent after that.
const FIRST_SIZE = { width: 240, height: 240 };

/** A ring of the items with their total in the middle and a legend underneath. */
export function DoughnutChart({ data, className, label, total }: DoughnutChartProps) {
  const colours = drawChartColours(data.length);
  const centre = total !== undefined && total !== 0 ? total : data.reduce((sum, item) => sum + item.value, 0);
  return (
    <div className={[styles.chart, className ?? ''].join(' ')}>
      <div className={styles.ring}>
        <ResponsiveContainer width="100%" height="100%" initialDimension={FIRST_SIZE}>
          <PieChart>
            <Pie
              data={data as ChartItem[]}
              dataKey="value"
              nameKey="name"
              cx="50%"
              cy="50%"
              innerRadius="60%"
              outerRadius="80%"
              paddingAngle={2}
              isAnimationActive={false}
            >
              {data.map((item, i) => (
                <Cell key={item.name} fill={colours[i]} />
              ))}
            </Pie>
            <text x="50%" y="55%" dy={-20} textAnchor="middle" fontSize={15} className={styles.centre}>
              {label ? `${label}:` : 'Total:'}
            </text>
            <text x="50%" y="55%" textAnchor="middle" fontSize={22} className={styles.centre}>
              {centre}
            </text>
          </PieChart>
        </ResponsiveContainer>
      </div>
      <ul className={styles.legend}>
        {data.map((item, i) => (
          <li key={item.name}>
            <span className={styles.swatch} style={{ background: colours[i] }} />
            {item.name} - {item.value}
          </li>
        ))}
      </ul>
    </div>
  );
}
