import { useState } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { BrandPanel } from './BrandPanel';
import styles from './SignInPage.module.css';

const ROLE_CHOICES = [
  { label: 'Select', value: '' },
  { label: 'Teacher', value: 'teacher' },
  { label: 'Non-Teaching Staff', value: 'non-teaching-staff' },
  { label: 'Admin', value: 'admin' },
] as const;

/** The role a "/login" path signs in: its last segment, the school account's for "/login" itself. */
export function roleOfLoginPath(pathname: string): string {
  const segments = pathname.split('/').filter(Boolean);
  const last = segments.at(-1);
  return !last || last === 'login' ? 'admin' : last;
}

/** The layout of "/login": brand panel, the role's sign-in page and the switch to another role. */
export function Login() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [choosing, setChoosing] = useState(false);
  const role = roleOfLoginPath(pathname);

  return (
    <div className={styles.page}>
      <BrandPanel />
      <main className={styles.main}>
        <Outlet />
        {choosing ? (
          <label className={styles.roleHint}>
            Log in as
            {/* Focus follows the "Click here" that opened the choice, which is gone now. */}
            <select
              className={styles.roleSelect}
              defaultValue=""
              autoFocus
              onChange={(event) => {
                if (!event.target.value) return;
                setChoosing(false);
                navigate(`/login/${event.target.value}`);
              }}
            >
              {ROLE_CHOICES.map(({ label, value }) => (
                <option key={label} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <p className={styles.roleHint}>
            {role === 'admin' ? `You are not an ${role}?` : `You are not a ${role}?`}
            <button type="button" className={styles.linkButton} onClick={() => setChoosing(true)}>
              Click here
            </button>
          </p>
        )}
      </main>
    </div>
  );
}
