import { useEffect, useMemo, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton } from '@/core/ui/compact/kit';
import { CONTINUITY_STORE } from '../hooks/useContinuity';
import styles from './Continuity.module.css';

/** How long the machine is offline before the banner offers an incident. */
export const BANNER_DUE_MS = 900_000;

/** Counts one offline spell: due once it has lasted 15 minutes; going online ends it and any dismissal. */
function useOfflineSpell(online: boolean) {
  const [due, setDue] = useState(false);
  const [dismissed, setDismissed] = useState(false);
  useEffect(() => {
    setDue(false);
    if (online) {
      setDismissed(false);
      return undefined;
    }
    const timer = setTimeout(() => setDue(true), BANNER_DUE_MS);
    return () => clearTimeout(timer);
  }, [online]);
  return { due, dismissed, dismiss: () => setDismissed(true) };
}

/** Offers a "No internet" incident in the administrator's frame after 15 minutes offline. */
export function ContinuityBanner() {
  const online = useOnlineStatus();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const spell = useOfflineSpell(online);
  const onContinuity = pathname.startsWith(adminLinks.continuity());
  const wanted = spell.due && !spell.dismissed && !onContinuity;
  const activeFilter = useMemo(() => ({ status: 'ACTIVE' }), []);
  const active = useLoadFromDB({ store: CONTINUITY_STORE, filters: activeFilter, pageSize: 1, enabled: wanted });
  const { reload } = active;
  // An incident started on the continuity screens counts as soon as the user leaves them.
  useEffect(() => {
    if (wanted) void reload();
  }, [pathname, wanted, reload]);

  if (!wanted || active.loading || active.items.length > 0) return null;
  return (
    <div className={styles.banner} role="status">
      <p className={styles.bannerText}>
        <strong>No internet for 15 minutes or more.</strong> QEN keeps working on this computer. Start a &quot;No
        internet&quot; incident to follow its checklist and keep a record?
      </p>
      <KitButton onClick={() => navigate(`${adminLinks.continuity()}?start=INTERNET`)}>Start an incident</KitButton>
      <KitButton kind="ghost" onClick={spell.dismiss}>
        Not now
      </KitButton>
    </div>
  );
}
