import { Navigate } from 'react-router-dom';
import { isKnownRoleSession, readAuthSession } from '@/core/app/session/authSession';
import { BrandPanel } from './BrandPanel';
import { OfflineLoginForm } from './OfflineLoginForm';
import { UNLOCK_FORMS } from './unlockForms';
import styles from './SignInPage.module.css';

/** The start page: the unlock form of the stored session, or sign-in when there is none. */
export function Landing() {
  const auth = readAuthSession();
  if (!auth) return <Navigate to="/login" replace />;
  return (
    <div className={styles.page}>
      <BrandPanel />
      <main className={styles.main}>
        {isKnownRoleSession(auth) && <OfflineLoginForm {...UNLOCK_FORMS[auth.type]} />}
      </main>
    </div>
  );
}
