import { mdiLogout } from '@mdi/js';
import { Icon } from '@mdi/react';
import { Button } from '@/core/ui/kit/Button';
import { Card } from '@/core/ui/kit/Card';
import { UnsentChangesPrompt } from '@/core/app/session/UnsentChangesPrompt';
import { useResetApp } from '@/core/app/session/useResetApp';
import { SignatureSetup } from '@/features/signature';
import { useAppSelector } from '@/core/app/store/hooks';
import { formatStaffName } from '@/core/format/personName';
import styles from '../Settings.module.css';

/** The non-teaching staff member's short settings page: contacts, signature and sign-out. */
export function NonTeachingStaffSettings() {
  const staff = useAppSelector((s) => s.nonTeachingStaff.nonTeachingStaff);
  const { resetApp, ...unsentChanges } = useResetApp();
  return (
    <div className={[styles.column, styles.shortPage].join(' ')}>
      <Card className={styles.section}>
        <h2 className={styles.sectionTitle}>{formatStaffName(staff)}</h2>
        <p className={styles.muted}>{typeof staff.email === 'string' ? staff.email : ''}</p>
        <p className={styles.muted}>{typeof staff.phone === 'string' ? staff.phone : ''}</p>
      </Card>
      <Card className={styles.section}>
        <h2 className={styles.sectionTitle}>Signature</h2>
        <SignatureSetup description="Your own signature. Draw it, or upload a photo of it." />
      </Card>
      <Button className={styles.dangerOutline} onClick={() => void resetApp()}>
        <Icon path={mdiLogout} size={0.7} /> Sign out
      </Button>
      <UnsentChangesPrompt {...unsentChanges} />
    </div>
  );
}

export default NonTeachingStaffSettings;
