import { BookOpen, Clipboard, FileText, HelpCircle, Layers, Users, type Icon } from 'react-feather';
import { useNavigate } from 'react-router-dom';
import type { Counter } from '../utils/teacherHome';
import styles from './StaffHome.module.css';

const ICONS: Record<string, Icon> = {
  Students: Users,
  Questions: HelpCircle,
  Assignments: Clipboard,
  'Lesson Notes': FileText,
  'Attendance rate': Layers,
  Subjects: BookOpen,
};

/** The row of counters at the top of the teacher's home; those with a route open it. */
export function TeacherCounters({ counters }: { counters: readonly Counter[] }) {
  const navigate = useNavigate();
  return (
    <div className={styles.counters} role="group" aria-label="Your figures">
      {counters.map((counter) => {
        const CounterIcon = ICONS[counter.label] ?? Layers;
        const body = (
          <>
            <CounterIcon size={18} aria-hidden />
            <span className={styles.counterValue}>{counter.value}</span>
            <span>{counter.label}</span>
            {counter.detail && <span className={styles.muted}>{counter.detail}</span>}
          </>
        );
        return counter.to ? (
          <button
            key={counter.label}
            type="button"
            className={styles.counter}
            data-counter={counter.label}
            onClick={() => navigate(counter.to!)}
          >
            {body}
          </button>
        ) : (
          <div key={counter.label} className={styles.counter} data-counter={counter.label}>
            {body}
          </div>
        );
      })}
    </div>
  );
}
