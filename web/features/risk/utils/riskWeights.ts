/** The school's risk weights as the screens use them: defaults, slider bounds and the total line. */

export interface Weights {
  attendanceWeight: number;
  gradeWeight: number;
  disciplinaryWeight: number;
  engagementWeight: number;
}

export type WeightKey = keyof Weights;

export const DEFAULT_WEIGHTS: Weights = {
  attendanceWeight: 40,
  gradeWeight: 40,
  disciplinaryWeight: 20,
  engagementWeight: 0,
};

export const WEIGHTS_TOTAL = 100;

/** The four sliders: label and bounds, in the order shown. */
export const WEIGHT_SLIDERS: ReadonlyArray<{ key: WeightKey; label: string; min: number; max: number }> = [
  { key: 'attendanceWeight', label: 'Attendance', min: 10, max: 60 },
  { key: 'gradeWeight', label: 'Grade decline', min: 10, max: 60 },
  { key: 'disciplinaryWeight', label: 'Disciplinary history', min: 10, max: 60 },
  { key: 'engagementWeight', label: 'Not using the student app (optional, 0 = off)', min: 0, max: 40 },
];

const number = (value: unknown, fallback: number) =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;

/** Weights from a loaded record, the defaults standing in for what it lacks (an old record has no app part). */
export function weightsFrom(record: Partial<Record<WeightKey, unknown>> | null | undefined): Weights {
  return {
    attendanceWeight: number(record?.attendanceWeight, DEFAULT_WEIGHTS.attendanceWeight),
    gradeWeight: number(record?.gradeWeight, DEFAULT_WEIGHTS.gradeWeight),
    disciplinaryWeight: number(record?.disciplinaryWeight, DEFAULT_WEIGHTS.disciplinaryWeight),
    engagementWeight: number(record?.engagementWeight, 0),
  };
}

export function weightsSum(weights: Weights): number {
  return weights.attendanceWeight + weights.gradeWeight + weights.disciplinaryWeight + weights.engagementWeight;
}

/** "✓ Total: 100 / 100", or with a warning and a hint while the sliders do not sum to 100. */
export function totalLine(weights: Weights): string {
  const sum = weightsSum(weights);
  return sum === WEIGHTS_TOTAL
    ? `✓ Total: ${sum} / ${WEIGHTS_TOTAL}`
    : `⚠ Total: ${sum} / ${WEIGHTS_TOTAL} — adjust the sliders until this reads ${WEIGHTS_TOTAL}`;
}
