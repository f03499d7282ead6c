import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useAppSelector } from '@/core/app/store/hooks';
import styles from './SplitScreen.module.css';

interface SessionWithTerms {
  year?: unknown;
  currentTerm?: unknown;
  terms?: unknown;
  noOfTerms?: unknown;
}

function idOf(value: unknown): string | null {
  if (value && typeof value === 'object') value = (value as { id?: unknown }).id;
  return value == null || value === '' ? null : String(value);
}

function wholeNumber(value: unknown): number | null {
  if (value == null || value === '') return null;
  const number = Number(value);
  return Number.isInteger(number) && number >= 0 ? number : null;
}

function termCount(session: SessionWithTerms): number | null {
  const count = wholeNumber(session.noOfTerms);
  if (count) return count;
  return Array.isArray(session.terms) && session.terms.length > 0 ? session.terms.length : null;
}

/** The school's active session and term; nothing for teachers and staff, whose frames load no school. */
export function ActiveSession() {
  const sessionId = useAppSelector((state) => idOf(state.school.school.session));
  const { items } = useLoadFromDB<SessionWithTerms>({
    store: 'sessions_with_terms',
    id: sessionId ?? undefined,
    enabled: Boolean(sessionId),
  });
  const session = items[0];
  if (!sessionId || !session) return null;
  const year = Number(session.year);
  const current = wholeNumber(session.currentTerm);
  const terms = termCount(session);
  return (
    <div className={styles.activeSession}>
      <div className={styles.sessionLabel}>Active Session</div>
      <div className={styles.sessionYear}>{Number.isFinite(year) ? `${year}/${year + 1}` : '—'}</div>
      <div className={styles.sessionTerm}>
        Term {current == null ? '—' : current + 1} of {terms ?? '—'}
      </div>
      <div className={styles.dots}>
        {Array.from({ length: terms ?? 0 }, (_, index) => (
          <span
            key={index}
            className={[styles.dot, index === current ? styles.dotActive : ''].filter(Boolean).join(' ')}
          />
        ))}
      </div>
    </div>
  );
}
