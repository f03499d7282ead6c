import { useAppSelector } from '@/core/app/store/hooks';
import { titleCase } from '@/core/format/textCase';
import styles from './QuestionBank.module.css';

interface SchoolFacts {
  name?: string | null;
  _id?: string | null;
  id?: string | null;
  email?: string | null;
  address?: string | { street?: string | null; city?: string | null; state?: string | null } | null;
  students?: unknown[] | null;
  teachers?: unknown[] | null;
  exams?: unknown[] | null;
  dateCreated?: string | number | null;
}

/** "Mar, 2024" in the browser's locale; empty for no date or an unreadable one. */
export function joinedText(value: string | number | null | undefined, locale?: string): string {
  if (value === null || value === undefined || value === '') return '';
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return '';
  return `${date.toLocaleString(locale, { month: 'short' })}, ${date.getFullYear()}`;
}

/** The address as one line, whichever shape the record keeps it in. */
function addressText(address: SchoolFacts['address']): string {
  if (!address) return '';
  if (typeof address === 'string') return address;
  return [address.street, address.city, address.state].filter(Boolean).join(', ');
}

/** The signed-in school's basic facts, from the school record of the state store. */
export function Details() {
  const school = useAppSelector((state) => state.school.school) as SchoolFacts;
  // The record may carry its lists; the store otherwise keeps them beside it.
  const lists = useAppSelector((state) => state.school) as unknown as Record<string, unknown>;
  const count = (name: 'students' | 'teachers' | 'exams') => {
    const list: unknown = Array.isArray(school[name]) ? school[name] : lists[name];
    return Array.isArray(list) ? list.length : 0;
  };
  const rows: Array<[string, string | number]> = [
    ['Name: ', titleCase(school.name ?? '')],
    ['ID: ', school._id ?? school.id ?? ''],
    ['Email: ', school.email ?? ''],
    ['Address: ', titleCase(addressText(school.address))],
    ['Number of Students: ', count('students')],
    ['Number of Teachers: ', count('teachers')],
    ['Number of Exams: ', count('exams')],
    ['Joined: ', joinedText(school.dateCreated)],
  ];
  return (
    <ul className={styles.details} aria-label="School details">
      {rows.map(([label, value]) => (
        <li key={label}>
          <span>{label}</span>
          <span>{value}</span>
        </li>
      ))}
    </ul>
  );
}
