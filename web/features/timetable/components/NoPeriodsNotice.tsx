import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import styles from './Availability.module.css';

/** Said where availability cannot be set yet: the school has no periods. */
export function NoPeriodsNotice({ who }: { who: 'teacher' | 'facility' }) {
  const navigate = useNavigate();
  return (
    <div className={styles.warning} role="status">
      <p>
        Availability is set against your timetable&apos;s periods, and none have been set up yet. Until then{' '}
        {who === 'teacher' ? 'a teacher' : 'this facility'} can {who === 'teacher' ? 'be given' : 'be used in'} any
        period.
      </p>
      <button type="button" className={styles.button} onClick={() => navigate(adminLinks.timetables())}>
        Set up periods
      </button>
    </div>
  );
}
