import { useState } from 'react';
import { toUtcDayKey } from '@/core/format/utcDay';
import { AddBtn } from '@/core/ui/widgets/AddBtn';
import { Calendar } from '@/core/ui/widgets/Calendar';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import { DoughnutChart } from '@/core/ui/widgets/DoughnutChart';
import { PanelHeader } from '@/core/ui/widgets/PanelHeader';
import { TimeSelect, type ClockChoice } from '@/core/ui/widgets/TimeSelect';

const ATTENDANCE = [
  { name: 'Present', value: 18 },
  { name: 'Late', value: 4 },
  { name: 'Absent', value: 2 },
];

/** The shared widgets on one page, for the browser tests (recharts loads with this page only). */
export function WidgetsTestPage() {
  const [picked, setPicked] = useState<Date | null>(null);
  const [time, setTime] = useState<ClockChoice>({ hour: '', minute: '', period: '' });
  const [remind, setRemind] = useState(false);
  const [blurs, setBlurs] = useState(0);
  // March 2026: the 10th stored as UTC midnight, as attendance days are.
  const highlighted = ['2026-03-10T00:00:00.000Z'];
  return (
    <main data-widgets-test="ready" style={{ display: 'grid', gap: '1.5rem', padding: '1.5rem', maxWidth: '48rem' }}>
      <PanelHeader title="Shared widgets" subtitle="Calendar, time, chart and small controls" />
      <section aria-label="Calendar">
        <Calendar
          useActiveDate
          activeDate={picked ?? new Date(2026, 2, 12)}
          highlightedDates={highlighted}
          hideWeekEnds
          onClick={setPicked}
          onBlur={() => setBlurs((n) => n + 1)}
        />
        <p>
          Picked:{' '}
          <output data-picked>
            {picked ? `${picked.getFullYear()}-${picked.getMonth() + 1}-${picked.getDate()}` : ''}
          </output>{' '}
          Blurs: <output data-blurs>{blurs}</output> Stored day: {toUtcDayKey(highlighted[0])}
        </p>
      </section>
      <section aria-label="Time">
        <TimeSelect time={time} changeTime={(part, value) => setTime((t) => ({ ...t, [part]: value }))} />
      </section>
      <section aria-label="Chart" style={{ width: '20rem' }}>
        <DoughnutChart data={ATTENDANCE} label="Students" />
      </section>
      <section aria-label="Controls">
        <CheckBox label="Remind me" id="remind" checked={remind} setChecked={setRemind} />
        <AddBtn text="New session" />
      </section>
    </main>
  );
}
