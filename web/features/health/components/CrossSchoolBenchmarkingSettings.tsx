import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useCrossSchoolBenchmark } from '../hooks/useCrossSchoolBenchmark';
import styles from './Health.module.css';

/** The school's opt-in to cross-school benchmarking; a change saves at once. */
export function CrossSchoolBenchmarkingSettings() {
  const notify = useNotify();
  const { settings, updateOptIn, savingOptIn } = useCrossSchoolBenchmark();
  const change = async (optedIn: boolean) => {
    try {
      await updateOptIn(optedIn);
      notify('success', optedIn ? 'Opted in to cross-school benchmarking.' : 'Opted out of cross-school benchmarking.');
    } catch (error) {
      notify('error', (error as Error)?.message || 'Failed to update benchmarking settings.');
    }
  };
  return (
    <section>
      <h2>Cross-School Benchmarking</h2>
      <p className={styles.muted}>
        See how your school compares to other schools in your country running the same education system — fully
        anonymized.
      </p>
      <label>
        <input
          type="checkbox"
          checked={settings.optedIn}
          disabled={savingOptIn}
          onChange={(e) => void change(e.target.checked)}
        />{' '}
        Opt in to cross-school benchmarking
      </label>
      <p className={styles.muted}>
        Your school's numbers are never shown to any other school — only a combined average across every opted-in school
        in your country + education system is ever computed, and only once enough schools have opted in to keep that
        average anonymous. You can opt out at any time.
      </p>
      {settings.optedIn && settings.optedInAt && (
        <p>Opted in since {new Date(settings.optedInAt).toLocaleDateString()}</p>
      )}
    </section>
  );
}
