import { useState } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { SignupBackdrop } from './SignupBackdrop';
import styles from './SignupCard.module.css';

const CHOICES = [
  { label: 'Select', value: '' },
  { label: 'Teacher', value: 'teacher' },
  { label: 'Non-Teaching Staff', value: 'non-teaching' },
  { label: 'Admin', value: 'admin' },
] as const;

/** The role a "/signup" path is for: its last segment, the school account's for "/signup" itself. */
export function roleOfSignupPath(pathname: string): string {
  const last = pathname.split('/').filter(Boolean).at(-1);
  return !last || last === 'signup' ? 'admin' : last;
}

/** "/signup": the staff sign-up pages and the switch to another kind of account. */
export function Signup() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [choosing, setChoosing] = useState(false);
  const role = roleOfSignupPath(pathname);

  return (
    <SignupBackdrop>
      <div className={`${styles.form} ${styles.column}`}>
        <Outlet />
        {choosing ? (
          <label className={`${styles.row} ${styles.switch}`}>
            Signup as
            {/* Focus follows the "Click here" that opened the choice, which is gone now. */}
            <select
              className={styles.select}
              defaultValue=""
              autoFocus
              onChange={(event) => {
                const value = event.target.value;
                if (!value) return;
                setChoosing(false);
                // The school account signs up from its sign-in page.
                navigate(value === 'admin' ? '/login/admin' : `/signup/${value}`);
              }}
            >
              {CHOICES.map(({ label, value }) => (
                <option key={label} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <p className={`${styles.row} ${styles.switch}`}>
            {role === 'admin' ? `You are not an ${role}?` : `You are not a ${role}?`}
            <button type="button" className={styles.link} onClick={() => setChoosing(true)}>
              Click here
            </button>
          </p>
        )}
      </div>
    </SignupBackdrop>
  );
}
