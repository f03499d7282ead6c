import { KitDialog } from '@/core/ui/compact/kit';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import { titleCase } from '@/core/format/textCase';
import { Button } from '@/core/ui/kit/Button';
import styles from './StudentForm.module.css';

export interface SubjectOption {
  id: string;
  name?: string | null;
}

export interface SubjectPickerProps {
  subjects: readonly SubjectOption[];
  chosen: readonly string[];
  setChosen: (ids: string[]) => void;
  onClose: () => void;
}

/** Every subject, by name, with a box each; ticking adds it to the student's subjects. */
export function SubjectPicker({ subjects, chosen, setChosen, onClose }: SubjectPickerProps) {
  const sorted = [...subjects].sort((a, b) => String(a.name ?? '').localeCompare(String(b.name ?? '')));
  return (
    <KitDialog className={styles.dialog} label="Select subjects" onClose={onClose}>
      <h2>Select subjects</h2>
      <div className={styles.subjectList}>
        {sorted.map((subject) => (
          <CheckBox
            key={subject.id}
            id={`subject-${subject.id}`}
            label={titleCase(String(subject.name ?? ''))}
            checked={chosen.includes(subject.id)}
            setChecked={(on) => setChosen(on ? [...chosen, subject.id] : chosen.filter((id) => id !== subject.id))}
          />
        ))}
      </div>
      <div className={styles.buttons}>
        <Button onClick={onClose}>Close</Button>
      </div>
    </KitDialog>
  );
}
