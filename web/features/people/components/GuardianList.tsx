/**
 * The guardians a student form holds so far, each with what was entered and a button that removes
 * them. Adding one is the guardian sub-form's job (`GuardianForm`).
 */
import { Button } from '@/core/ui/kit/Button';
import type { Guardian } from '../utils/studentForm';
import styles from './StudentForm.module.css';

export interface GuardianListProps {
  guardians: readonly Guardian[];
  /** Called with the position of the guardian whose Remove button was pressed. */
  onRemove: (index: number) => void;
}

export function GuardianList({ guardians, onRemove }: GuardianListProps) {
  return (
    <>
      {guardians.map((guardian, index) => (
        <div key={index} className={styles.guardian}>
          <div className={styles.guardianHead}>
            <h3>{`Guardian ${index + 1}`}</h3>
            <Button onClick={() => onRemove(index)}>Remove</Button>
          </div>
          <dl>
            {(
              [
                ['Name', guardian.name],
                ['Email', guardian.email],
                ['Phone', guardian.phone],
                ['Address', guardian.address],
                ['Relationship', guardian.relationship],
              ] as const
            ).map(([label, value]) => (
              <div key={label}>
                <dt>{label}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
        </div>
      ))}
    </>
  );
}
