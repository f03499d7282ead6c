import { formatPersonName } from '@/core/format/personName';
import type { BirthdayGroups, BirthdayPerson } from '../utils/classDashboard';
import { eventDateText, eventTimeText } from '../utils/classDashboard';
import styles from './SideComponent.module.css';

export interface SideComponentProps {
  birthdays: BirthdayGroups;
  events: ReadonlyArray<Record<string, unknown>>;
  loading?: boolean;
}

const GROUPS: ReadonlyArray<[key: keyof BirthdayGroups, label: string, empty: string]> = [
  ['today', 'Today', 'No birthdays today'],
  ['upcoming', 'Upcoming', 'No upcoming birthdays'],
  ['recent', 'Recent', 'No recent birthdays'],
];

const placeholders = (className: string) =>
  [0, 1, 2].map((n) => <div key={n} className={className} aria-hidden="true" />);

function Person({ person, today }: { person: BirthdayPerson; today: boolean }) {
  const initial = (person.firstName || person.lastName).charAt(0).toUpperCase() || '?';
  return (
    <li className={styles.person}>
      <span className={styles.initial} aria-hidden="true">
        {initial}
      </span>
      <span className={styles.name}>{formatPersonName(person)}</span>
      <span className={styles.date}>{person.dayMonth}</span>
      {today && <span className={styles.badge}>🎂 Today</span>}
    </li>
  );
}

/** The side panel of a class page: the next school events and the class's birthdays. */
export function SideComponent({ birthdays, events, loading = false }: SideComponentProps) {
  const people = birthdays.today.length + birthdays.upcoming.length + birthdays.recent.length;
  return (
    <aside className={styles.side}>
      <section aria-label="School Events">
        <h2 className={styles.heading}>
          School Events <span className={styles.count}>{events.length}</span>
        </h2>
        {loading ? (
          placeholders(styles.placeholderCard)
        ) : events.length === 0 ? (
          <p className={styles.empty}>No upcoming events</p>
        ) : (
          events.map((event, index) => {
            const time = eventTimeText(event.startTime);
            return (
              <article key={String(event.id ?? index)} className={styles.event}>
                <h3 className={styles.eventTitle}>{String(event.title || 'Untitled')}</h3>
                <p className={styles.eventWhen}>
                  {eventDateText(event.startDate)}
                  {time && ` · ${time}`}
                </p>
                {typeof event.facility === 'string' && event.facility && (
                  <p className={styles.eventWhere}>{event.facility}</p>
                )}
              </article>
            );
          })
        )}
      </section>
      <section aria-label="Student Birthdays">
        <h2 className={styles.heading}>
          Student Birthdays <span className={styles.count}>{people}</span>
        </h2>
        {loading
          ? placeholders(styles.placeholderRow)
          : GROUPS.map(([key, label, empty]) => (
              <div key={key} className={styles.group}>
                <h3 className={styles.groupTitle}>{label}</h3>
                {birthdays[key].length === 0 ? (
                  <p className={styles.empty}>{empty}</p>
                ) : (
                  <ul className={styles.people}>
                    {birthdays[key].map((person) => (
                      <Person key={person.id} person={person} today={key === 'today'} />
                    ))}
                  </ul>
                )}
              </div>
            ))}
      </section>
    </aside>
  );
}
