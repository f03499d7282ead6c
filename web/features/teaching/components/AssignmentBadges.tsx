import { useState } from 'react';
import { initialsOf } from '@/core/ui/lists/Avatar';
import { assignmentStatusBadge, submissionStatusBadge, type Badge } from '../utils/assignments';
import styles from './Assignments.module.css';

function Pill({ badge }: { badge: Badge }) {
  return (
    <span
      className={styles.pill}
      style={{ color: badge.color, background: `${badge.color}18`, borderColor: `${badge.color}44` }}
    >
      {badge.label}
    </span>
  );
}

export const AssignmentStatusBadge = ({ status }: { status: unknown }) => (
  <Pill badge={assignmentStatusBadge(status)} />
);

export const SubmissionStatusBadge = ({ status }: { status: unknown }) => (
  <Pill badge={submissionStatusBadge(status)} />
);

/** A student's picture, or their initials ("?" without a name) when there is none or it fails to load. */
export function StudentAvatar({
  firstName,
  lastName,
  image,
  size,
}: {
  firstName?: string | null;
  lastName?: string | null;
  image?: string | null;
  size: number;
}) {
  const [failed, setFailed] = useState(false);
  const name = [firstName, lastName].filter(Boolean).join(' ');
  return (
    <span className={styles.avatar} style={{ width: size, height: size, fontSize: size * 0.38 }} aria-hidden="true">
      {image && !failed ? (
        <img src={image} alt={name} onError={() => setFailed(true)} />
      ) : (
        initialsOf(firstName, lastName) || '?'
      )}
    </span>
  );
}

/** A spinner small enough to sit in a button while its work runs. */
export const SmallSpinner = () => <span className={styles.smallSpinner} aria-hidden="true" />;
