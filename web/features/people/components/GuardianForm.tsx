import { useState, type FormEvent } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Input } from '@/core/ui/kit/Input';
import { guardianIsValid, type Guardian } from '../utils/studentForm';
import styles from './StudentForm.module.css';

export interface GuardianFormProps {
  addGuardian: (guardian: Guardian) => void;
  cancelHandler: () => void;
}

const EMPTY: Guardian = { name: '', email: '', phone: '', address: '', relationship: '' };

/** The guardian sub-form: "Add" hands a valid guardian over, "Close" discards. */
export function GuardianForm({ addGuardian, cancelHandler }: GuardianFormProps) {
  const [guardian, setGuardian] = useState<Guardian>(EMPTY);
  const [touched, setTouched] = useState(false);
  const field = (key: keyof Guardian) => ({
    value: guardian[key],
    setValue: (value: string | number) => setGuardian((g) => ({ ...g, [key]: String(value) })),
    IsTouched: touched,
    useValue: true,
    len: key === 'address' ? 200 : 100,
  });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched(true);
    if (!guardianIsValid(guardian)) return;
    addGuardian({
      name: guardian.name.trim(),
      email: guardian.email.trim().toLowerCase(),
      phone: guardian.phone.trim(),
      address: guardian.address.trim(),
      relationship: guardian.relationship.trim(),
    });
    cancelHandler();
  };

  return (
    <form className={styles.dialog} onSubmit={submit} aria-label="Guardian">
      <h2>Guardian</h2>
      <Input {...field('name')} type="text" placeholderIfValid="Full Name" placeholderIfInvalid="Enter a valid name" />
      <Input {...field('email')} type="text" min={0} placeholderIfValid="Email" />
      <Input
        {...field('relationship')}
        type="text"
        placeholderIfValid="Relationship"
        placeholderIfInvalid="Enter a valid relationship"
      />
      <Input
        {...field('phone')}
        type="telephone"
        placeholderIfValid="Phone number"
        placeholderIfInvalid="Enter a valid phone number"
      />
      <Input
        {...field('address')}
        type="text"
        min={5}
        placeholderIfValid="Full address"
        placeholderIfInvalid="Enter a valid address"
      />
      <div className={styles.buttons}>
        <Button type="submit">Add</Button>
        <Button onClick={cancelHandler}>Close</Button>
      </div>
    </form>
  );
}
