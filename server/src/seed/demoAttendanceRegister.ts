/**
 * The demo school's register: every school day of this term before today for the classes the demo
 * teacher accounts lead, so their attendance pages, the class trend and the frequent-absence notes
 * have something to show. Mostly present, some late, a few absent or excused; two students absent
 * for the last school days in a row; a few gate scans earlier this week.
 */
import { DAY_MS } from '@qen/contract';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoAttendanceInput {
  termId: string;
  /** The term's first and last day and its breaks, as "YYYY-MM-DD" texts. */
  start: string;
  end: string;
  holidays: ReadonlyArray<{ startDate?: unknown; endDate?: unknown }>;
  /** Each registered section with its students in class order. */
  sections: ReadonlyArray<{ id: string; studentIds: readonly string[] }>;
  today: Date;
  random: () => number;
}

/** Absent on the last school days in a row: the third student of the first class, the fourth of the second. */
const ABSENCE_RUNS: ReadonlyArray<[section: number, student: number]> = [
  [0, 2],
  [1, 3],
];
const RUN_LENGTH = 4;
/** Scanned at the gate on this week's earlier days: three students of the first class. */
const GATE_SCANNED: readonly number[] = [5, 6, 7];

/** The term's school days before today, outside its breaks, as "YYYY-MM-DD" texts. */
export function schoolDays(input: Pick<DemoAttendanceInput, 'start' | 'end' | 'holidays' | 'today'>): string[] {
  const todayKey = input.today.toISOString().slice(0, 10);
  const last = input.end < todayKey ? input.end : todayKey;
  const days: string[] = [];
  for (let ms = Date.parse(`${input.start}T00:00:00Z`); ; ms += DAY_MS) {
    const date = new Date(ms);
    const key = date.toISOString().slice(0, 10);
    if (key >= last) break;
    const weekday = date.getUTCDay();
    const onBreak = input.holidays.some((h) => String(h.startDate) <= key && key <= String(h.endDate));
    if (weekday !== 0 && weekday !== 6 && !onBreak) days.push(key);
  }
  return days;
}

const at = (key: string, hour: number, minute: number) =>
  new Date(Date.parse(`${key}T00:00:00Z`) + (hour * 60 + minute) * 60_000).toISOString();

export function seedDemoAttendanceRegister(put: Put, input: DemoAttendanceInput): void {
  const { random } = input;
  const days = schoolDays(input);
  const runDays = new Set(days.slice(-RUN_LENGTH));
  const monday = new Date(input.today);
  monday.setUTCDate(monday.getUTCDate() - ((monday.getUTCDay() + 6) % 7));
  const weekStart = monday.toISOString().slice(0, 10);

  input.sections.forEach((section, s) => {
    section.studentIds.forEach((studentId, n) => {
      const inRun = ABSENCE_RUNS.some(([rs, rn]) => rs === s && rn === n);
      for (const key of days) {
        const base = {
          student: { id: studentId },
          class: { id: section.id },
          term: { id: input.termId },
          date: `${key}T00:00:00.000Z`,
          reason: null,
          timeout: null,
        };
        if (s === 0 && GATE_SCANNED.includes(n) && key >= weekStart) {
          put('attendance', {
            ...base,
            status: 'PRESENT',
            late: false,
            markedBy: 'SYSTEM',
            source: 'GATE_QR',
            timein: at(key, 7, 20 + n),
          });
          continue;
        }
        if (inRun && runDays.has(key)) {
          put('attendance', {
            ...base,
            status: 'ABSENT',
            late: false,
            markedBy: 'TEACHER',
            source: 'TEACHER',
            timein: null,
          });
          continue;
        }
        const roll = random();
        const [status, late, timein, reason] =
          roll < 0.86
            ? ['PRESENT', false, at(key, 7, 30 + Math.floor(random() * 25)), null]
            : roll < 0.94
              ? ['LATE', true, at(key, 8, 10 + Math.floor(random() * 30)), null]
              : roll < 0.98
                ? ['ABSENT', false, null, null]
                : ['EXCUSED', false, null, 'Medical appointment'];
        put('attendance', { ...base, status, late, markedBy: 'TEACHER', source: 'TEACHER', timein, reason });
      }
    });
  });
}
