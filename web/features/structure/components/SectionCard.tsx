import { Icon } from '@mdi/react';
import { mdiDelete, mdiPencil } from '@mdi/js';
import type { MouseEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import type { SectionRecord } from '../utils/classList';
import styles from './Classes.module.css';

export interface SectionCardProps {
  section: SectionRecord;
  className: string;
  teacherName: string | null;
  /** Edit is offered (the class is still taught). */
  changeable: boolean;
  /** Remove is offered (the class is taught and has another section). */
  removable: boolean;
  disabled: boolean;
  onEdit: () => void;
  onRemove: () => void;
}

/** One section of a class; clicking it opens the section's class page. */
export function SectionCard({
  section,
  className,
  teacherName,
  changeable,
  removable,
  disabled,
  onEdit,
  onRemove,
}: SectionCardProps) {
  const navigate = useNavigate();
  const label = String(section.section ?? '');
  const stop = (action: () => void) => (event: MouseEvent) => {
    event.stopPropagation();
    action();
  };
  return (
    <div
      className={styles.card}
      role="link"
      tabIndex={0}
      data-testid="section-card"
      aria-label={`${className} ${label}`}
      onClick={() => navigate(adminLinks.classPage(section.id))}
      onKeyDown={(event) => {
        if (event.key === 'Enter') navigate(adminLinks.classPage(section.id));
      }}
    >
      <span className={styles.badge}>{label || '—'}</span>
      <div className={styles.cardBody}>
        <strong>
          {className} {label}
        </strong>
        <span className={styles.muted}>{Number(section.studentCount) || 0} students</span>
        <span className={styles.muted}>{teacherName ?? 'No class teacher'}</span>
      </div>
      {changeable && (
        <div className={styles.cardActions}>
          <button
            type="button"
            title="Edit section"
            aria-label="Edit section"
            disabled={disabled}
            onClick={stop(onEdit)}
          >
            <Icon path={mdiPencil} size={0.7} aria-hidden="true" />
          </button>
          {removable && (
            <button
              type="button"
              title="Remove section"
              aria-label="Remove section"
              disabled={disabled}
              onClick={stop(onRemove)}
            >
              <Icon path={mdiDelete} size={0.7} aria-hidden="true" />
            </button>
          )}
        </div>
      )}
    </div>
  );
}
