import type { ReactNode } from 'react';
import { useSessionTermOptions, type SessionTermOptions } from '../hooks/useSessionTermOptions';
import type { SessionTermChoice } from '../utils/sessions';
import styles from './SessionTermFilter.module.css';

export interface SessionTermFilterProps {
  sessionId: string;
  termId: string;
  onChange: (choice: SessionTermChoice) => void;
  /** Offer "All sessions" and "All terms" instead of asking for a choice. */
  allowAll?: boolean;
  required?: boolean;
  selectClassName?: string;
  fieldClassName?: string;
  disabled?: boolean;
  /** Puts each select in the caller's own field, given its label text. */
  wrap?: (label: string, select: ReactNode) => ReactNode;
  /** The caller's own `useSessionTermOptions` result, when it has one. */
  data?: SessionTermOptions;
}

/** The session and term selects of a list filtered by term. */
export function SessionTermFilter({ data, ...props }: SessionTermFilterProps) {
  return data ? <Selects {...props} data={data} /> : <OwnOptions {...props} />;
}

function OwnOptions(props: Omit<SessionTermFilterProps, 'data'>) {
  return <Selects {...props} data={useSessionTermOptions()} />;
}

function Selects({
  sessionId,
  termId,
  onChange,
  allowAll = false,
  required = false,
  selectClassName,
  fieldClassName,
  disabled = false,
  wrap,
  data,
}: Omit<SessionTermFilterProps, 'data'> & { data: SessionTermOptions }) {
  const mark = required ? ' *' : '';
  const sessionText = `Session${mark}`;
  const termText = `Term${mark}`;

  const chooseSession = (id: string) => {
    const session = data.sessions.find((option) => option.id === id);
    onChange({ sessionId: id, termId: allowAll || !session ? '' : session.currentTermId });
  };

  const sessionSelect = (
    <select
      aria-label="Session"
      className={selectClassName}
      value={sessionId}
      disabled={disabled}
      onChange={(event) => chooseSession(event.target.value)}
    >
      <option value="">{allowAll ? 'All sessions' : 'Select a session…'}</option>
      {data.sessions.map((session) => (
        <option key={session.id} value={session.id}>
          {session.label}
        </option>
      ))}
    </select>
  );
  const termSelect = (
    <select
      aria-label="Term"
      className={selectClassName}
      value={termId}
      disabled={disabled || !sessionId}
      onChange={(event) => onChange({ sessionId, termId: event.target.value })}
    >
      <option value="">{!sessionId ? 'Select a session first…' : allowAll ? 'All terms' : 'Select a term…'}</option>
      {data.termsOf(sessionId).map((term) => (
        <option key={term.id} value={term.id}>
          {term.name}
        </option>
      ))}
    </select>
  );

  if (wrap) {
    return (
      <>
        {wrap(sessionText, sessionSelect)}
        {wrap(termText, termSelect)}
      </>
    );
  }
  if (fieldClassName) {
    return (
      <>
        <label className={fieldClassName}>
          {sessionText}
          {sessionSelect}
        </label>
        <label className={fieldClassName}>
          {termText}
          {termSelect}
        </label>
      </>
    );
  }
  return (
    <div className={styles.pair}>
      {sessionSelect}
      {termSelect}
    </div>
  );
}
