import { mdiLockOutline } from '@mdi/js';
import { Input } from '@/core/ui/kit/Input';

export interface PasswordFieldProps {
  id: string;
  value: string;
  setValue: (value: string) => void;
  touched: boolean;
  setTouched: (touched: boolean) => void;
  /** The placeholder once the field has been touched and is still invalid. */
  invalidText: string;
  autoFocus?: boolean;
}

/** The password field of the sign-in and unlock forms. */
export function PasswordField({
  id,
  value,
  setValue,
  touched,
  setTouched,
  invalidText,
  autoFocus,
}: PasswordFieldProps) {
  return (
    <Input
      type="password"
      id={id}
      value={value}
      setValue={(typed) => setValue(String(typed))}
      placeholderIfValid="Password"
      placeholderIfInvalid={invalidText}
      path={mdiLockOutline}
      IsTouched={touched}
      setIsTouched={setTouched}
      // A password is sent exactly as typed: spaces are part of it.
      useValue
      autoFocus={autoFocus}
    />
  );
}
